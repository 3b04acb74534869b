#include "span_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>

namespace {
using Pixels = std::set<std::pair<int, int>>; // (x, y)

Pixels spansOf(const QPainterPath &path, int width, int height, const QTransform &toPixels = QTransform())
{
    SpanFiller filler;
    std::vector<PixelSpan> spans;
    filler.fill(path, toPixels, width, height, spans);
    Pixels lit;
    for (const PixelSpan &s : spans) {
        EXPECT_LE(s.x0, s.x1);
        for (int x = s.x0; x <= s.x1; ++x)
            EXPECT_TRUE(lit.insert({x, s.y}).second) << "pixel " << x << ", " << s.y << " twice";
    }
    return lit;
}

// How far p lies from the path's outline, flattened finely.
double toOutline(const QPainterPath &path, QPointF p)
{
    double best = std::numeric_limits<double>::infinity();
    for (const QPolygonF &ring : path.toSubpathPolygons()) {
        for (qsizetype i = 0; i < ring.size(); ++i) {
            const QPointF a = ring[i], b = ring[(i + 1) % ring.size()], d = b - a;
            const double len = QPointF::dotProduct(d, d);
            const double t = len > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len, 0.0, 1.0) : 0;
            const QPointF q = a + t * d - p;
            best = std::min(best, std::hypot(q.x(), q.y()));
        }
    }
    return best;
}

QPainterPath rect(double x, double y, double w, double h, bool clockwise = false)
{
    QPainterPath p;
    p.moveTo(x, y);
    if (clockwise) {
        p.lineTo(x + w, y);
        p.lineTo(x + w, y + h);
        p.lineTo(x, y + h);
    } else {
        p.lineTo(x, y + h);
        p.lineTo(x + w, y + h);
        p.lineTo(x + w, y);
    }
    p.closeSubpath();
    return p;
}

struct FillCase
{
    std::string name;
    QPainterPath path;
    double tolerance; // pixels from the outline within which a centre may go either way
};

std::vector<FillCase> cases()
{
    std::vector<FillCase> all;
    all.push_back({"rectangle with fractional edges", rect(2.3, 3.7, 10.4, 5.2), 0});
    QPainterPath triangle;
    triangle.moveTo(1.2, 1.1);
    triangle.lineTo(30.7, 9.3);
    triangle.lineTo(8.1, 25.9);
    all.push_back({"triangle, left open", triangle, 1e-9});
    QPainterPath opposite = rect(2.2, 2.2, 20.1, 20.1);
    opposite.addPath(rect(7.3, 7.3, 8.1, 8.1, true));
    opposite.setFillRule(Qt::WindingFill);
    all.push_back({"a hole turning the other way, winding", opposite, 0});
    QPainterPath same = rect(2.2, 2.2, 20.1, 20.1);
    same.addPath(rect(7.3, 7.3, 8.1, 8.1));
    same.setFillRule(Qt::WindingFill);
    all.push_back({"an island turning the same way, winding", same, 0});
    same.setFillRule(Qt::OddEvenFill);
    all.push_back({"an island turning the same way, odd-even", same, 0});
    QPainterPath circle;
    circle.addEllipse(QPointF(20.4, 18.6), 15.3, 11.2);
    all.push_back({"ellipse of curves", circle, 0.25});
    QPainterPath off = rect(-40.5, -30.5, 60.2, 45.1);
    all.push_back({"reaching off the surface", off, 0});
    QPainterPath tall; // more rows than one band
    tall.moveTo(3.3, -0.4);
    tall.lineTo(9.1, -0.4);
    tall.lineTo(30.6, 700.2);
    tall.lineTo(24.9, 700.2);
    all.push_back({"a tall sliver, band by band", tall, 1e-9});
    return all;
}

TEST(SpanFill, LightsThePixelsWhoseCentresLieInside)
{
    const int w = 48, h = 720;
    for (const FillCase &c : cases()) {
        SCOPED_TRACE(c.name);
        const Pixels lit = spansOf(c.path, w, h);
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QPointF centre(x + 0.5, y + 0.5);
                const bool inside = c.path.contains(centre);
                if (inside != (lit.count({x, y}) == 1) && toOutline(c.path, centre) > c.tolerance)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_FALSE(lit.empty());
    }
}

TEST(SpanFill, MapsThePathFirst)
{
    // A 1 x 1 square scaled by 4 and moved by (2, 3) covers the 4 x 4 pixels from (2, 3).
    const Pixels lit = spansOf(rect(0, 0, 1, 1), 10, 10, QTransform(4, 0, 0, 4, 2, 3));
    Pixels expected;
    for (int y = 3; y < 7; ++y)
        for (int x = 2; x < 6; ++x)
            expected.insert({x, y});
    EXPECT_EQ(lit, expected);
}

TEST(SpanFill, NoNumbersAndNoAreaGiveNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(spansOf(rect(1, 1, nan, 3), 10, 10).empty());
    EXPECT_TRUE(spansOf(rect(1, 1, inf, 3), 10, 10).empty());
    EXPECT_TRUE(spansOf(rect(1, 1, 5, 0), 10, 10).empty()) << "flat";
    EXPECT_TRUE(spansOf(rect(1, 1, 0.3, 0.3), 10, 10).empty()) << "between centres";
    EXPECT_TRUE(spansOf(rect(20, 20, 5, 5), 10, 10).empty()) << "off the surface";
    EXPECT_TRUE(spansOf(QPainterPath(), 10, 10).empty());
    // Far-off corners are clamped, not overflowed.
    EXPECT_EQ(spansOf(rect(-1, -1, 2, 2), 10, 10, QTransform::fromScale(1e300, 1e300)).size(), 100u);
}
} // namespace
