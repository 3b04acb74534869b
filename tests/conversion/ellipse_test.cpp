#include "arc_tangent.h"
#include "handler_run.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace {
TEST(ArcTangent, AnglesOfVectors)
{
    struct Case
    {
        double y, x, angle;
    };
    const Case cases[] = {
        {0, 5, 0},
        {5, 0, 1.570796326794895},
        {0, 0, 4.712388980384685},
        {-5, 0, 4.712388980384685},
        {-1, -1, 3.14159265358979 + std::atan(1.0)},
        {-1, 1, 6.28318530717958 - std::atan(1.0)},
        {1, -1, 3.14159265358979 - std::atan(1.0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ArcTangent(c.y, c.x), c.angle) << c.y << ", " << c.x;
}

// The plotted dots of a HandlerRun as whole pixels (x right, y up); those
// far off the canvas, where single precision holds no whole pixels, as (-1, -1).
std::vector<QPoint> dots(const HandlerRun &run)
{
    std::vector<QPoint> result;
    for (const auto &call : run.canvas.drawing()) {
        EXPECT_EQ(call.op, QStringLiteral("point"));
        const double x = call.args[0] / 15.0, y = (H - call.args[1]) / 15.0;
        if (std::abs(x) > 1e5 || std::abs(y) > 1e5) {
            result.emplace_back(-1, -1);
            continue;
        }
        EXPECT_EQ(x, std::round(x));
        EXPECT_EQ(y, std::round(y));
        result.emplace_back(int(x), int(y));
    }
    return result;
}

// At multiplier 1: centre (10, 10), major axis end (5, 0) from it, and the given ratio and parameters.
QByteArray ellipse(const char *ratio, const char *start = "0", const char *end = "6.283185307179586",
                   const char *extrusion = "")
{
    return QByteArray("10\n10\n20\n10\n30\n0\n11\n5\n21\n0\n31\n0\n") + extrusion + "40\n" + ratio + "\n41\n" + start +
           "\n42\n" + end + "\n0\nLINE\n";
}

TEST(Ellipse, WorkedExample)
{
    HandlerRun run(DoEllipse, ellipse("0.5"), "1");
    const std::vector<QPoint> plotted = dots(run);
    ASSERT_EQ(plotted.size(), 32u);
    // The sweep along y: rows in table order (14.58 and 5.42 become 15 and 5).
    const std::vector<QPoint> alongY{{13, 8},  {7, 8},  {15, 9},  {5, 9},  {15, 10},
                                     {5, 10}, {15, 11}, {5, 11}, {13, 12}, {7, 12}};
    EXPECT_EQ(std::vector(plotted.begin(), plotted.begin() + 10), alongY);
    // The sweep along x: a top and a bottom dot for each x from 5 to 15.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(plotted[10 + 2 * i].x(), 5 + i);
        EXPECT_EQ(plotted[11 + 2 * i].x(), 5 + i);
        EXPECT_GE(plotted[10 + 2 * i].y(), 10);
        EXPECT_LE(plotted[11 + 2 * i].y(), 10);
    }
    EXPECT_EQ(plotted[10], QPoint(5, 10));
    EXPECT_EQ(plotted[20], QPoint(10, 12)); // 12.5, a half to even
    EXPECT_EQ(plotted[21], QPoint(10, 8));  // 7.5
    // Offers: (10 + 5) x 15 and (10 + 5) x 15, then 5 x 15 and 0.
    EXPECT_EQ(run.state.MaxX, 225);
    EXPECT_EQ(run.state.MaxY, 225);
    EXPECT_EQ(run.rest, QStringLiteral("LINE")); // the handler reads up to the next entity
}

TEST(Ellipse, OffersTheMajorAxisEndAsWell)
{
    // Centre (-10, -10): (cx + a) x 15 = -75, then mx x 15 = 75 and my x 15 = 0 are the larger.
    HandlerRun run(DoEllipse, "10\n-10\n20\n-10\n11\n5\n21\n0\n40\n0.5\n41\n0\n42\n0\n", "1");
    EXPECT_EQ(run.state.MaxX, 75);
    EXPECT_EQ(run.state.MaxY, 0);
}

// Which dots (relative to the centre, y up) a partial ellipse keeps.
struct PartCase
{
    const char *name;
    const char *start, *end, *extrusion;
    bool (*keeps)(int u, int v);
};

TEST(Ellipse, ArcsKeepOnlyTheirParameterRange)
{
    HandlerRun whole(DoEllipse, ellipse("0.5"), "1");
    const PartCase cases[] = {
        {"first quarter", "0", "1.5707963267948966", "", [](int u, int v) { return u >= 0 && v >= 0; }},
        {"right half, through 0", "4.7123889803", "1.5707963267948966", "",
         [](int u, int) { return u >= 0; }},
        {"upper half", "0", "3.141592653589793", "", [](int, int v) { return v >= 0; }},
        {"a little past a whole turn", "0", "6.2832", "", [](int, int) { return true; }},
        // Mirrored, the parameter runs clockwise: its first quarter lies below the major axis.
        {"first quarter, mirrored", "0", "1.5707963267948966", "210\n0\n220\n0\n230\n-1\n",
         [](int u, int v) { return u >= 0 && v <= 0; }},
    };
    for (const PartCase &c : cases) {
        SCOPED_TRACE(c.name);
        HandlerRun part(DoEllipse, ellipse("0.5", c.start, c.end, c.extrusion), "1");
        std::vector<QPoint> expected;
        for (const QPoint &p : dots(whole))
            if (c.keeps(p.x() - 10, p.y() - 10))
                expected.push_back(p);
        EXPECT_EQ(dots(part), expected);
    }
}

// How far, in pixels along the ray from the centre, a dot lies off the ellipse
// about (10, 10) with radii a and b along x and y.
double offEllipse(const QPoint &p, double a, double b)
{
    const double u = p.x() - 10, v = p.y() - 10;
    const double d = std::hypot(u, v);
    return d == 0 ? std::max(a, b) : std::abs(d - 1 / std::hypot(u / d / a, v / d / b));
}

TEST(Ellipse, UncomputableRowsAreNotPlotted)
{
    struct Case
    {
        const char *name;
        const char *ratio;
        std::size_t count; // 0: not checked
        double b;
    };
    const Case cases[] = {
        // b = 2.6 rounds to 3: the first and last steps along y have no solution.
        {"minor radius rounded up", "0.52", 0, 2.6},
        // b = 0: the step along y divides by 0; the x sweep plots the axis.
        {"ratio of 0", "0", 22, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HandlerRun run(DoEllipse, ellipse(c.ratio), "1");
        const std::vector<QPoint> plotted = dots(run);
        EXPECT_FALSE(plotted.empty());
        if (c.count)
            EXPECT_EQ(plotted.size(), c.count);
        for (const QPoint &p : plotted) {
            if (c.b > 0)
                EXPECT_LE(offEllipse(p, 5, c.b), 1.0) << p.x() << ", " << p.y();
            else
                EXPECT_EQ(p.y(), 10) << p.x();
        }
    }
}

TEST(Ellipse, TurnedAlongItsMajorAxis)
{
    // The major axis pointing up: the same dots, turned a quarter.
    HandlerRun run(DoEllipse, "10\n10\n20\n10\n11\n0\n21\n5\n40\n0.5\n41\n0\n42\n6.283185307179586\n", "1");
    const std::vector<QPoint> plotted = dots(run);
    EXPECT_EQ(plotted.size(), 32u);
    std::set<std::pair<int, int>> distinct;
    for (const QPoint &p : plotted) {
        EXPECT_LE(offEllipse(p, 2.5, 5), 1.0) << p.x() << ", " << p.y();
        distinct.insert({p.x(), p.y()});
    }
    for (const std::pair<int, int> end : {std::pair{10, 15}, {10, 5}, {8, 10}, {12, 10}})
        EXPECT_EQ(distinct.count(end), 1u) << end.first << ", " << end.second;
}

TEST(Ellipse, HugeEllipseIsSweptOnlyWhereItCanReachTheCanvas)
{
    // Radii of 10^7 and 100 pixels about (-10^7 + 300, 100): only its right tip reaches the canvas.
    HandlerRun run(DoEllipse, "10\n-9999700\n20\n100\n11\n1e7\n21\n0\n40\n1e-5\n41\n0\n42\n0\n", "1");
    const std::vector<QPoint> plotted = dots(run);
    // Both sweeps in full would make 4 x 10^7 dots.
    EXPECT_LT(plotted.size(), 10000u);
    EXPECT_NE(std::find(plotted.begin(), plotted.end(), QPoint(300, 100)), plotted.end());
    std::size_t onCanvas = 0;
    for (const QPoint &p : plotted)
        if (p.x() >= 0 && p.x() < 694) {
            ++onCanvas;
            EXPECT_LE(std::abs(p.y() - 100), 100) << p.x();
            EXPECT_LE(p.x(), 300);
        }
    EXPECT_GT(onCanvas, 600u); // a top and a bottom dot for each x up to the tip
}

} // namespace
