#include "entity_context.h"
#include "entity_handlers.h"

#include <QPolygonF>

#include <vector>

void DoImage(EntityContext &ctx)
{
    QPointF insertion, u, v;      // codes 10, 11, 12: the bottom-left corner and one pixel's width and height
    double columns = 0, rows = 0; // codes 13, 23: the size in pixels
    bool clipped = false;         // code 280
    int clipKind = 1;             // code 71: 1 = a rectangle by two corners, 2 = a polygon
    std::vector<QPointF> clip;    // codes 14, 24: in pixels
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 10: insertion.setX(pair.number()); break;
        case 20: insertion.setY(pair.number()); break;
        case 11: u.setX(pair.number()); break;
        case 21: u.setY(pair.number()); break;
        case 12: v.setX(pair.number()); break;
        case 22: v.setY(pair.number()); break;
        case 13: columns = pair.number(); break;
        case 23: rows = pair.number(); break;
        case 280: clipped = pair.integer() != 0; break;
        case 71: clipKind = pair.integer(); break;
        case 14: clip.emplace_back(pair.number(), 0); break;
        case 24:
            if (!clip.empty())
                clip.back().setY(pair.number());
            break;
        default: ctx.common(pair); break;
        }
    }
    // Pixel coordinates run right and down from the outer corner of the top-left pixel, (-0.5, -0.5);
    // the insertion point is the image's bottom-left corner.
    const auto place = [&](QPointF p) { return insertion + u * (p.x() + 0.5) + v * (rows - 0.5 - p.y()); };
    QPolygonF frame;
    if (clipped && clipKind == 2 && clip.size() >= 3) {
        for (const QPointF &p : clip)
            frame << place(p);
    } else {
        QPointF a(-0.5, -0.5), b(columns - 0.5, rows - 0.5);
        if (clipped && clip.size() >= 2) {
            a = clip[0];
            b = clip[1];
        }
        frame << place(a) << place({b.x(), a.y()}) << place(b) << place({a.x(), b.y()});
    }
    ctx.map.polyline(frame.constData(), frame.size(), true);
}
