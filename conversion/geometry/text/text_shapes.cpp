#include "text_shapes.h"

#include <algorithm>
#include <limits>

namespace {
// Keeps the limits by hand: QRectF::united() drops empty rectangles, so a lone underline would vanish.
class Limits
{
public:
    void take(const QRectF &r)
    {
        left = std::min(left, r.left());
        right = std::max(right, r.right());
        top = std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
        any = true;
    }
    QRectF box() const { return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF(); }

private:
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    bool any = false;
};
} // namespace

QRectF BoundsOf(const std::vector<QPolygonF> &polylines, const QPainterPath &path)
{
    Limits limits;
    for (const QPolygonF &line : polylines)
        if (!line.isEmpty())
            limits.take(line.boundingRect());
    if (!path.isEmpty())
        limits.take(path.boundingRect());
    return limits.box();
}

std::vector<QPolygonF> TextShapes::strokes() const
{
    std::vector<QPolygonF> all;
    for (const PlacedGlyph &g : glyphs)
        for (const QPolygonF &stroke : g.glyph->strokes)
            all.push_back(g.place.map(stroke));
    all.insert(all.end(), lines.begin(), lines.end());
    return all;
}

QPainterPath TextShapes::fills() const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const PlacedGlyph &g : glyphs)
        if (!g.glyph->outline.isEmpty())
            path.addPath(g.place.map(g.glyph->outline));
    return path;
}

QRectF TextShapes::bounds() const
{
    // A glyph's hull reaches as far as its shapes under any placement.
    Limits limits;
    for (const PlacedGlyph &g : glyphs)
        limits.take(g.place.map(g.glyph->hull).boundingRect());
    for (const QPolygonF &line : lines)
        if (!line.isEmpty())
            limits.take(line.boundingRect());
    return limits.box();
}

void TextShapes::clear()
{
    glyphs.clear();
    lines.clear();
}
