#include "entity_context.h"
#include "entity_handlers.h"
#include "hatch_boundary.h"
#include "hatch_entity.h"
#include "hatch_pattern.h"

#include <algorithm>
#include <cmath>
#include <optional>

void DoHatch(EntityContext &ctx)
{
    HatchEntity hatch;
    for (DxfPair pair; ctx.next(pair);)
        if (!hatch.take(pair))
            ctx.common(pair);
    DrawingMapping &map = ctx.map;
    if (!map.visible())
        return;
    // The boundary is written in the hatch's own plane, at its elevation.
    ctx.properties.extrusion = hatch.extrusion;
    ctx.useEntityPlane(hatch.elevation);
    const std::vector<QPolygonF> loops = HatchLoops(hatch, map.quarterPixel());
    if (hatch.fillsSolid()) {
        map.fill(HatchBoundary(loops));
        return;
    }
    // A pattern reaches as far as its boundary, which is not drawn itself.
    for (const QPolygonF &loop : loops)
        for (const QPointF &p : loop)
            map.measurePoint(p);
    if (!map.drawing())
        return;
    // Lines closer than a pixel cover the area, and drawing them one by one could take without end; so could
    // more pieces than the picture has pixels.
    std::optional<std::vector<QLineF>> lines;
    if (PatternSpacing(hatch.patternLines, map.transform()) * map.scale() >= 1) {
        const double pixels =
            std::floor(ctx.canvas.width() / TwipsPerPixel) * std::floor(ctx.canvas.height() / TwipsPerPixel);
        lines = HatchPatternLines(hatch.patternLines, loops, map.visibleArea(),
                                  std::size_t(std::min(pixels, double(MaxPatternPieces))));
    }
    if (lines) {
        ctx.countPieces(qint64(lines->size()));
        map.segments(*lines);
    }
    else
        map.fill(HatchBoundary(loops));
}
