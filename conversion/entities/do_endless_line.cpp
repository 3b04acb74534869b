#include "entity_context.h"
#include "entity_handlers.h"

namespace {
void readEndlessLine(EntityContext &ctx, bool ray)
{
    double x = 0, y = 0;   // codes 10, 20: a point on it, drawing units
    double dx = 0, dy = 0; // codes 11, 21: its direction
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 10: x = pair.number(); break;
        case 20: y = pair.number(); break;
        case 11: dx = pair.number(); break;
        case 21: dy = pair.number(); break;
        default: ctx.common(pair); break;
        }
    }
    ctx.map.endlessLine({x, y}, {dx, dy}, ray);
}
} // namespace

void DoXLine(EntityContext &ctx) { readEndlessLine(ctx, false); }

void DoRay(EntityContext &ctx) { readEndlessLine(ctx, true); }
