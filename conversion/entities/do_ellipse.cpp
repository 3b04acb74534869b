#include "entity_context.h"
#include "entity_handlers.h"

#include <cmath>

void DoEllipse(EntityContext &ctx)
{
    double cx = 0, cy = 0; // codes 10, 20: centre, drawing units
    double mx = 0, my = 0, mz = 0; // codes 11, 21, 31: end of the major axis relative to the centre, drawing units
    double ratio = 0;      // code 40: minor axis over major axis
    double startParameter = 0, endParameter = 0; // codes 41, 42: radians, counter-clockwise from the major axis
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 10: cx = pair.number(); break;
        case 20: cy = pair.number(); break;
        case 11: mx = pair.number(); break;
        case 21: my = pair.number(); break;
        case 31: mz = pair.number(); break;
        case 40: ratio = pair.number(); break;
        case 41: startParameter = pair.number(); break;
        case 42: endParameter = pair.number(); break;
        default: ctx.common(pair); break;
        }
    }
    ctx.useLinetype();
    const Extrusion &n = ctx.properties.extrusion;
    if (n.x == 0 && n.y == 0) {
        // Flat in the plan view; a normal pointing down runs the parameter clockwise.
        ctx.map.ellipse({cx, cy}, {mx, my}, ratio, startParameter, endParameter, n.mirrors());
        return;
    }
    // A tilted ellipse, seen from above: its minor axis is the normal cross the major axis.
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(length > 0))
        return;
    const double nx = n.x / length, ny = n.y / length, nz = n.z / length;
    const QPointF minor((ny * mz - nz * my) * ratio, (nz * mx - nx * mz) * ratio);
    ctx.map.ellipseAxes({cx, cy}, {mx, my}, minor, startParameter, endParameter);
}
