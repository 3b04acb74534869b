#include "entity_context.h"
#include "entity_handlers.h"

#include <cmath>

void DoCircle(EntityContext &ctx)
{
    double x = 0, y = 0;                 // codes 10, 20: centre, drawing units in the entity's plane
    double r = 0;                        // code 40: radius, drawing units
    double startAngle = 0, endAngle = 0; // codes 50, 51 (arcs only): degrees, counter-clockwise
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 10: x = pair.number(); break;
        case 20: y = pair.number(); break;
        case 40: r = std::abs(pair.number()); break; // a negative radius is written by some programs
        case 50: startAngle = pair.number(); break;
        case 51: endAngle = pair.number(); break;
        default: ctx.common(pair); break;
        }
    }
    if (r == 0) // a point, not a curve: CAD shows nothing, and it must not widen the extents
        return;
    ctx.useEntityPlane();
    ctx.useLinetype();
    if (startAngle == 0 && endAngle == 0)
        ctx.map.circle({x, y}, r);
    else
        ctx.map.arc({x, y}, r, startAngle, endAngle);
}
