#include "entity_context.h"
#include "entity_handlers.h"

#include <QPainterPath>
#include <QPolygonF>

namespace {
// The four corners, codes 10/20 to 13/23, drawing units.
struct Corners
{
    QPointF p[4];
    int flags = 0; // code 70 (3DFACE): bit n set hides edge n + 1
};

Corners readCorners(EntityContext &ctx)
{
    Corners c;
    for (DxfPair pair; ctx.next(pair);) {
        if (pair.code >= 10 && pair.code <= 13)
            c.p[pair.code - 10].setX(pair.number());
        else if (pair.code >= 20 && pair.code <= 23)
            c.p[pair.code - 20].setY(pair.number());
        else if (pair.code == 70)
            c.flags = pair.integer();
        else
            ctx.common(pair);
    }
    return c;
}
} // namespace

void DoSolid(EntityContext &ctx)
{
    const Corners c = readCorners(ctx);
    ctx.useEntityPlane();
    // The corners go 1, 2, 4, 3 round the outline; a third corner equal to the fourth makes a triangle.
    QPolygonF outline;
    outline << c.p[0] << c.p[1] << c.p[3];
    if (c.p[2] != c.p[3])
        outline << c.p[2];
    // A table's cell backgrounds are solids under the cell texts: in the one line colour they would
    // cover the texts, so there only their outlines show. With fill mode off only outlines show anywhere.
    if (ctx.state.Definitions.header.fillMode && (ctx.expansion.tables == 0 || ctx.state.DrawingColors)) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addPolygon(outline);
        path.closeSubpath();
        ctx.map.fill(path);
    }
    // A fill too thin to cover a pixel centre still shows its outline.
    ctx.map.polyline(outline.constData(), outline.size(), true);
}

void Do3DFace(EntityContext &ctx)
{
    const Corners c = readCorners(ctx);
    for (int i = 0; i < 4; ++i) {
        if (c.flags & (1 << i))
            continue;
        const QPointF ends[2] = {c.p[i], c.p[(i + 1) % 4]};
        if (ends[0] != ends[1] || i == 0)
            ctx.map.polyline(ends, 2);
    }
}
