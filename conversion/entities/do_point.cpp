#include "entity_context.h"
#include "entity_handlers.h"

void DoPoint(EntityContext &ctx)
{
    double x = 0, y = 0; // codes 10, 20, drawing units
    for (DxfPair pair; ctx.next(pair);) {
        if (pair.code == 10)
            x = pair.number();
        else if (pair.code == 20)
            y = pair.number();
        else
            ctx.common(pair);
    }
    ctx.map.point({x, y});
}
