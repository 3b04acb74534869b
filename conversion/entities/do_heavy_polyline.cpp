#include "entity_context.h"
#include "entity_handlers.h"
#include "polyline_shape.h"

#include <cstdlib>

namespace {
// POLYLINE's flags (code 70).
constexpr int Closed = 1;
constexpr int ThreeD = 8;
constexpr int PolygonMesh = 16;
constexpr int ClosedAcross = 32;
constexpr int PolyfaceMesh = 64;
constexpr int LinetypeRunsOn = 128;
// VERTEX's flags (code 70).
constexpr int FrameControlPoint = 16;
constexpr int FaceRecord = 128;
constexpr int PolyfaceVertex = 64;

struct Vertex
{
    PolylineVertex v;
    int flags = 0;         // code 70
    int faces[4] = {};     // codes 71 to 74: a face record's vertex numbers, from 1; negative: the edge after it is hidden
};

Vertex readVertex(EntityContext &ctx, double startWidth, double endWidth)
{
    Vertex vertex;
    vertex.v.startWidth = startWidth;
    vertex.v.endWidth = endWidth;
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 10: vertex.v.p.setX(pair.number()); break;
        case 20: vertex.v.p.setY(pair.number()); break;
        case 40: vertex.v.startWidth = pair.number(); break;
        case 41: vertex.v.endWidth = pair.number(); break;
        case 42: vertex.v.bulge = pair.number(); break;
        case 70: vertex.flags = pair.integer(); break;
        case 71: case 72: case 73: case 74: vertex.faces[pair.code - 71] = pair.integer(); break;
        default: break; // the vertex's own layer and colour follow its polyline's
        }
    }
    return vertex;
}

// A face's visible edges, between the vertices its record names.
void drawFace(DrawingMapping &map, const std::vector<QPointF> &points, const int (&faces)[4])
{
    int corners = 0;
    while (corners < 4 && faces[corners] != 0)
        ++corners;
    for (int i = 0; i < corners; ++i) {
        const int from = faces[i], to = faces[(i + 1) % corners];
        if (from < 0)
            continue; // hidden edge
        const std::size_t a = std::size_t(std::abs(from)) - 1, b = std::size_t(std::abs(to)) - 1;
        if (a < points.size() && b < points.size()) {
            const QPointF ends[2] = {points[a], points[b]};
            map.polyline(ends, 2);
        }
    }
}

// An M x N mesh as the lines along its rows and its columns.
void drawMesh(DrawingMapping &map, const std::vector<QPointF> &points, qint64 m, qint64 n, bool closedM, bool closedN)
{
    if (m <= 0 || n <= 0 || m > qint64(points.size()) || n > qint64(points.size()) || m * n != qint64(points.size())) {
        map.polyline(points); // counts that do not match the vertices: their order is all there is
        return;
    }
    std::vector<QPointF> line;
    for (qint64 i = 0; i < m; ++i) {
        line.assign(points.begin() + i * n, points.begin() + (i + 1) * n);
        map.polyline(line, closedN);
    }
    for (qint64 j = 0; j < n; ++j) {
        line.clear();
        for (qint64 i = 0; i < m; ++i)
            line.push_back(points[std::size_t(i * n + j)]);
        map.polyline(line, closedM);
    }
}
} // namespace

void DoHeavyPolyline(EntityContext &ctx)
{
    int flags = 0;                      // code 70
    qint64 m = 0, n = 0;                // codes 71, 72: a mesh's vertex counts
    qint64 mFitted = 0, nFitted = 0;    // codes 73, 74: a smoothed mesh's counts of fitted vertices
    double startWidth = 0, endWidth = 0; // codes 40, 41: default widths, drawing units
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 70: flags = pair.integer(); break;
        case 71: m = pair.integer(); break;
        case 72: n = pair.integer(); break;
        case 73: mFitted = pair.integer(); break;
        case 74: nFitted = pair.integer(); break;
        case 40: startWidth = pair.number(); break;
        case 41: endWidth = pair.number(); break;
        default: ctx.common(pair); break;
        }
    }
    // 3D polylines and meshes are in the drawing's own coordinates; 2D ones in their plane.
    if (!(flags & (ThreeD | PolygonMesh | PolyfaceMesh)))
        ctx.useEntityPlane();

    std::vector<PolylineVertex> vertices;
    std::vector<QPointF> points;
    std::vector<QPointF> frame; // a smoothed mesh's control points
    for (;;) {
        const std::string_view type = ctx.reader.nextLine();
        if (type == "VERTEX") {
            const Vertex vertex = readVertex(ctx, startWidth, endWidth);
            if (flags & PolyfaceMesh) {
                if ((vertex.flags & FaceRecord) && !(vertex.flags & PolyfaceVertex))
                    drawFace(ctx.map, points, vertex.faces);
                else
                    points.push_back(vertex.v.p);
            } else if (flags & PolygonMesh) {
                (vertex.flags & FrameControlPoint ? frame : points).push_back(vertex.v.p);
            } else if (!(vertex.flags & FrameControlPoint)) {
                vertices.push_back(vertex.v);
            }
        } else if (type == "SEQEND") {
            for (DxfPair pair; ctx.next(pair);) {
            }
            break;
        } else {
            ctx.reader.unread(); // the sequence ends without its SEQEND
            break;
        }
    }
    if (flags & PolygonMesh) {
        // A smoothed mesh shows its fitted surface; its control points are only the frame it was fitted to.
        if (points.empty())
            drawMesh(ctx.map, frame, m, n, flags & Closed, flags & ClosedAcross);
        else if (frame.empty())
            drawMesh(ctx.map, points, m, n, flags & Closed, flags & ClosedAcross);
        else
            drawMesh(ctx.map, points, mFitted, nFitted, flags & Closed, flags & ClosedAcross);
    } else if (!(flags & PolyfaceMesh)) {
        ctx.useLinetype();
        if ((flags & ThreeD) && !ctx.map.linePattern().empty()) {
            // A 3D polyline lays its linetype along the whole, aligned at both ends.
            std::vector<QPointF> points;
            for (const PolylineVertex &vertex : vertices)
                points.push_back(vertex.p);
            ctx.map.curve(points, flags & Closed);
        } else {
            DrawPolyline(ctx.map, vertices, flags & Closed, flags & LinetypeRunsOn,
                         ctx.state.Definitions.header.fillMode);
        }
    }
}
