#include "entity_context.h"
#include "entity_handlers.h"

void DoLine(EntityContext &ctx)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // codes 10, 20 (start) and 11, 21 (end), drawing units
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 10: x1 = pair.number(); break;
        case 20: y1 = pair.number(); break;
        case 11: x2 = pair.number(); break;
        case 21: y2 = pair.number(); break;
        default: ctx.common(pair); break;
        }
    }
    // A line's points are the drawing's own: its extrusion only gives it thickness.
    ctx.useLinetype();
    ctx.map.line({x1, y1}, {x2, y2});
}
