#include "text_shapes.h"

#include <algorithm>
#include <limits>

QRectF BoundsOf(const std::vector<QPolygonF> &polylines, const QPainterPath &path)
{
    // QRectF::united() drops empty rectangles, so a lone underline would
    // vanish from the box; keep the limits by hand instead.
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    bool any = false;
    auto take = [&](const QRectF &r) {
        left = std::min(left, r.left());
        right = std::max(right, r.right());
        top = std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
        any = true;
    };
    for (const QPolygonF &line : polylines)
        if (!line.isEmpty())
            take(line.boundingRect());
    if (!path.isEmpty())
        take(path.boundingRect());
    return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
}

void TextShapes::clear()
{
    strokes.clear();
    fills = QPainterPath();
    fills.setFillRule(Qt::WindingFill);
}
