#include "glyph.h"

#include "text_shapes.h"

#include <algorithm>

namespace {
double cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Andrew's monotone chain, counter-clockwise, without repeating the first point.
QPolygonF convexHull(std::vector<QPointF> points)
{
    std::sort(points.begin(), points.end(),
              [](QPointF a, QPointF b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return QPolygonF(points.begin(), points.end());
    std::vector<QPointF> hull(2 * points.size());
    std::size_t k = 0;
    for (const QPointF &p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    return QPolygonF(hull.begin(), hull.begin() + std::ptrdiff_t(k - 1));
}
} // namespace

void Glyph::updateBounds()
{
    bounds = BoundsOf(strokes, outline);
    // The outline's control points too: a curve stays within their hull.
    std::vector<QPointF> points;
    for (const QPolygonF &stroke : strokes)
        points.insert(points.end(), stroke.begin(), stroke.end());
    for (int i = 0; i < outline.elementCount(); ++i)
        points.push_back(outline.elementAt(i));
    hull = convexHull(std::move(points));
}
