#include "entity_context.h"
#include "entity_handlers.h"
#include "polyline_shape.h"

void DoPolyline(EntityContext &ctx)
{
    // The extrusion follows the vertices, so the polyline is drawn once it is
    // read whole; only its own vertices are held.
    int flags = 0;            // code 70; bit 1: closed, bit 128: the linetype runs on across the vertices
    double constantWidth = 0; // code 43, drawing units
    std::vector<PolylineVertex> vertices;
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 10:
            vertices.push_back({{pair.number(), 0}, 0, constantWidth, constantWidth});
            break;
        case 20:
            if (!vertices.empty())
                vertices.back().p.setY(pair.number());
            break;
        case 40:
            if (!vertices.empty())
                vertices.back().startWidth = pair.number();
            break;
        case 41:
            if (!vertices.empty())
                vertices.back().endWidth = pair.number();
            break;
        case 42:
            if (!vertices.empty())
                vertices.back().bulge = pair.number();
            break;
        case 43: constantWidth = pair.number(); break;
        case 70: flags = pair.integer(); break;
        default: ctx.common(pair); break; // count (90), elevation (38), vertex identifiers (91) are not needed
        }
    }
    ctx.useEntityPlane();
    ctx.useLinetype();
    DrawPolyline(ctx.map, vertices, flags & 1, flags & 128, ctx.state.Definitions.header.fillMode);
}
