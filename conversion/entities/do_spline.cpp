#include "entity_context.h"
#include "entity_handlers.h"
#include "spline_entity.h"

void DoSpline(EntityContext &ctx)
{
    SplineEntity spline;
    for (DxfPair pair; ctx.next(pair);)
        if (!spline.take(pair))
            ctx.common(pair);
    if (!ctx.map.visible())
        return; // flattening is the costly part
    // Its points are the drawing's own: no entity plane. Both passes flatten alike, so that the extent is the
    // curve's and not its control polygon's.
    ctx.useLinetype();
    ctx.map.curve(FlattenSpline(spline.curve, ctx.map.quarterPixel()));
}
