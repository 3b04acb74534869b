#include "hatch_boundary.h"

#include "circular_arc.h"
#include "hatch_shape.h"
#include "spline_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

double distance2(QPointF a, QPointF b)
{
    const QPointF d = b - a;
    return QPointF::dotProduct(d, d);
}

// The parameter of the point of an ellipse (minor over major `ratio`) that lies at `angle` from the
// major axis, both radians: the file writes angles, the curve is traced by parameter.
double parameterAt(double angle, double ratio) { return std::atan2(std::sin(angle), ratio * std::cos(angle)); }

// Where an arc or elliptic edge starts (a parameter) and how far it turns (signed, radians), from its
// angles in degrees as written: counter-clockwise, or mirrored (360 minus the angle) for a clockwise edge.
std::pair<double, double> edgeSweep(double startDegrees, double endDegrees, bool counterClockwise, double ratio)
{
    const double start = startDegrees * (Pi / 180), end = endDegrees * (Pi / 180);
    const double angleSweep = ArcSweep(start, end);
    const double from = parameterAt(start, ratio);
    double sweep = TwoPi;
    if (angleSweep < TwoPi) {
        // A parameter stays in its angle's quadrant, so the two sweeps differ by less than a half turn:
        // that undoes a wrap that rounding made.
        sweep = std::fmod(parameterAt(end, ratio) - from, TwoPi);
        if (sweep < 0)
            sweep += TwoPi;
        if (sweep > angleSweep + Pi)
            sweep -= TwoPi;
        else if (sweep < angleSweep - Pi)
            sweep += TwoPi;
        sweep = std::clamp(sweep, 0.0, TwoPi);
    }
    return counterClockwise ? std::pair{from, sweep} : std::pair{-from, -sweep};
}

// Flattens the paths of one hatch within its share of points.
class LoopFlattener
{
public:
    LoopFlattener(double tolerance, std::size_t extra) : m_tolerance(tolerance), m_extra(extra) {}

    QPolygonF polyline(const std::vector<HatchVertex> &vertices)
    {
        QPolygonF loop;
        std::vector<QPointF> piece;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const HatchVertex &from = vertices[i];
            const QPointF to = vertices[(i + 1) % vertices.size()].point;
            piece.clear();
            if (!bulgeArc(piece, from.point, to, from.bulge))
                piece = {from.point, to};
            append(loop, piece);
        }
        return loop;
    }

    QPolygonF edges(const std::vector<HatchEdge> &edges)
    {
        QPolygonF loop;
        std::vector<QPointF> piece;
        for (const HatchEdge &edge : edges) {
            piece.clear();
            std::visit([&](const auto &e) { trace(e, piece); }, edge);
            // Edges written the other way round are turned, so that the loop does not cross itself.
            if (!loop.isEmpty() && piece.size() > 1 &&
                distance2(loop.back(), piece.back()) < distance2(loop.back(), piece.front()))
                std::reverse(piece.begin(), piece.end());
            append(loop, piece);
        }
        return loop;
    }

private:
    static void append(QPolygonF &loop, const std::vector<QPointF> &piece)
    {
        for (const QPointF &point : piece)
            if (finite(point) && (loop.isEmpty() || loop.back() != point))
                loop.append(point);
    }

    // The points of centre + major cos t + minor sin t for t from `start` over `sweep` (radians, signed),
    // both ends included, as many as the tolerance needs and the share allows.
    void arc(std::vector<QPointF> &out, QPointF centre, QPointF major, QPointF minor, double start, double sweep)
    {
        const double radius = std::max(std::hypot(major.x(), major.y()), std::hypot(minor.x(), minor.y()));
        // The chord of a step s strays radius (1 - cos(s / 2)) from the circle of the larger radius, and
        // no further from an ellipse inside it.
        const double step = m_tolerance < radius ? 2 * std::acos(1 - m_tolerance / radius) : Pi / 2;
        const double wanted = std::ceil(std::abs(sweep) / std::min(step, Pi / 2));
        const std::size_t segments =
            std::isfinite(wanted) ? std::size_t(std::clamp(wanted, 1.0, double(m_extra) + 1)) : m_extra + 1;
        m_extra -= segments - 1;
        for (std::size_t i = 0; i <= segments; ++i) {
            const double t = start + sweep * (double(i) / double(segments));
            out.push_back(centre + major * std::cos(t) + minor * std::sin(t));
        }
    }

    // The arc that a bulge makes from `a` to `b`; false when the segment is straight.
    bool bulgeArc(std::vector<QPointF> &out, QPointF a, QPointF b, double bulge)
    {
        const QPointF chord = b - a;
        const double length = std::hypot(chord.x(), chord.y());
        if (bulge == 0 || !std::isfinite(bulge) || !(length > 0))
            return false;
        // The centre lies on the chord's perpendicular bisector, this far to the left of the way along it.
        const double offset = length * (1 - bulge * bulge) / (4 * bulge);
        const QPointF centre = (a + b) / 2 + QPointF(-chord.y(), chord.x()) * (offset / length);
        const double radius = length * (1 + bulge * bulge) / (4 * std::abs(bulge));
        const QPointF from = a - centre;
        arc(out, centre, {radius, 0}, {0, radius}, std::atan2(from.y(), from.x()), 4 * std::atan(bulge));
        return true;
    }

    void trace(const HatchLineEdge &edge, std::vector<QPointF> &out) { out = {edge.start, edge.end}; }

    void trace(const HatchArcEdge &edge, std::vector<QPointF> &out)
    {
        const auto [start, sweep] = edgeSweep(edge.startAngle, edge.endAngle, edge.counterClockwise, 1);
        arc(out, edge.centre, {edge.radius, 0}, {0, edge.radius}, start, sweep);
    }

    void trace(const HatchEllipseEdge &edge, std::vector<QPointF> &out)
    {
        const QPointF minor = QPointF(-edge.majorAxis.y(), edge.majorAxis.x()) * edge.ratio;
        const auto [start, sweep] = edgeSweep(edge.startAngle, edge.endAngle, edge.counterClockwise, edge.ratio);
        arc(out, edge.centre, edge.majorAxis, minor, start, sweep);
    }

    void trace(const HatchSplineEdge &edge, std::vector<QPointF> &out)
    {
        out = FlattenSpline(*edge.curve, m_tolerance, std::min(MaxSplinePoints, m_extra + 2));
        m_extra -= std::min(m_extra, out.size() > 2 ? out.size() - 2 : 0);
    }

    double m_tolerance;
    std::size_t m_extra; // points still to give beyond the ends of each segment and edge
};

bool kept(int style, int flags)
{
    switch (style) {
    case HatchShape::Outer: return flags & (HatchPath::External | HatchPath::Outermost);
    case HatchShape::Ignore: return flags & HatchPath::External;
    default: return true;
    }
}
} // namespace

std::vector<QPolygonF> HatchLoops(const HatchShape &hatch, double tolerance)
{
    std::vector<const HatchPath *> paths;
    for (const HatchPath &path : hatch.paths)
        if (kept(hatch.style, path.flags))
            paths.push_back(&path);
    if (paths.empty()) // no loop flagged as the style asks: the flags say nothing
        for (const HatchPath &path : hatch.paths)
            paths.push_back(&path);

    std::size_t pieces = 0;
    for (const HatchPath *path : paths)
        pieces += path->vertices.size() + path->edges.size();
    LoopFlattener flattener(std::isfinite(tolerance) ? std::max(tolerance, 0.0) : 0.0,
                            MaxHatchPoints - std::min(pieces, MaxHatchPoints));
    std::vector<QPolygonF> loops;
    for (const HatchPath *path : paths) {
        QPolygonF loop = path->flags & HatchPath::Polyline ? flattener.polyline(path->vertices)
                                                           : flattener.edges(path->edges);
        if (loop.size() >= 3) // fewer enclose nothing
            loops.push_back(std::move(loop));
    }
    return loops;
}

QPainterPath HatchBoundary(const std::vector<QPolygonF> &loops)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF &loop : loops) {
        path.addPolygon(loop);
        path.closeSubpath();
    }
    return path;
}
