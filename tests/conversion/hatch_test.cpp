#include "conversion_error.h"
#include "hatch_boundary.h"
#include "hatch_entity.h"
#include "hatch_pattern.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
constexpr double Tolerance = 0.01;

// A hatch read from its group-code and value lines as a CAD program writes them after the entity's
// marker; the codes it leaves are collected in `left`.
struct ReadHatch
{
    HatchEntity hatch;
    std::vector<int> left;

    explicit ReadHatch(const char *lines)
    {
        const QStringList list = QString::fromLatin1(lines).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 1 < list.size(); i += 2) {
            const QByteArray value = list[i + 1].trimmed().toLatin1();
            const int code = list[i].trimmed().toInt();
            if (!hatch.take({code, std::string_view(value.constData(), std::size_t(value.size()))}))
                left.push_back(code);
        }
    }
};

// A square from (x, y) to (x + side, y + side) as a polyline path.
std::string squarePath(double x, double y, double side, int flags)
{
    auto n = [](double v) { return std::to_string(v); };
    return "92\n" + std::to_string(flags | HatchPath::Polyline) + "\n72\n0\n73\n1\n93\n4\n" + //
           "10\n" + n(x) + "\n20\n" + n(y) + "\n10\n" + n(x + side) + "\n20\n" + n(y) + "\n" +
           "10\n" + n(x + side) + "\n20\n" + n(y + side) + "\n10\n" + n(x) + "\n20\n" + n(y + side) + "\n97\n0\n";
}

HatchEntity hatchOf(const std::string &paths, const char *style = "0")
{
    return ReadHatch(("70\n1\n91\n3\n" + paths + "75\n" + style + "\n76\n1\n98\n0\n").c_str()).hatch;
}

// The probes of a region: points, and whether each lies inside.
using Probes = std::vector<std::pair<QPointF, bool>>;

void expectRegion(const HatchEntity &hatch, const Probes &probes)
{
    const QPainterPath region = HatchBoundary(HatchLoops(hatch, Tolerance));
    EXPECT_EQ(region.fillRule(), Qt::OddEvenFill);
    for (const auto &[point, inside] : probes)
        EXPECT_EQ(region.contains(point), inside) << point.x() << "," << point.y();
}

// As CAD writes it: a square with an island of four edges (a line, an arc, half an ellipse and a spline),
// a 45 degree pattern, a seed point and a gradient block that says "no gradient".
const char *const HatchWithIsland = R"(5
2A
330
1F
100
AcDbEntity
8
0
100
AcDbHatch
10
0.0
20
0.0
30
2.5
210
0.0
220
0.0
230
-1.0
2
ANSI31
70
0
71
1
91
2
92
7
72
0
73
1
93
4
10
0.0
20
0.0
10
10.0
20
0.0
10
10.0
20
10.0
10
0.0
20
10.0
97
1
330
3B
92
16
93
4
72
1
10
4.0
20
4.0
11
6.0
21
4.0
72
2
10
6.0
20
5.0
40
1.0
50
270.0
51
90.0
73
1
72
3
10
5.0
20
6.0
11
1.0
21
0.0
40
0.5
50
0.0
51
180.0
73
1
72
4
94
3
73
0
74
0
95
8
96
4
40
0.0
40
0.0
40
0.0
40
0.0
40
1.0
40
1.0
40
1.0
40
1.0
10
4.0
20
6.0
10
3.5
20
5.5
10
3.5
20
4.5
10
4.0
20
4.0
97
0
75
1
76
1
52
45.0
41
1.0
77
0
78
1
53
45.0
43
0.0
44
0.0
45
-0.7071067811865476
46
0.7071067811865476
79
0
47
0.0156
98
1
10
5.0
20
5.0
450
0
451
0
452
0
453
2
460
0.0
461
0.0
462
0.0
470
LINEAR
463
0.0
63
5
421
255
463
1.0
63
2
421
16776960
1001
ACAD
)";

TEST(HatchEntity, FollowsTheStructureOfItsCodes)
{
    const ReadHatch read(HatchWithIsland);
    const HatchEntity &hatch = read.hatch;
    EXPECT_EQ(read.left, (std::vector<int>{5, 330, 100, 8, 100, 1001}));
    EXPECT_EQ(hatch.elevation, 2.5);
    EXPECT_TRUE(hatch.extrusion.mirrors());
    EXPECT_FALSE(hatch.fillsSolid());
    EXPECT_EQ(hatch.style, HatchEntity::Outer);
    ASSERT_EQ(hatch.paths.size(), 2u);

    const HatchPath &outer = hatch.paths[0];
    EXPECT_EQ(outer.flags, 7);
    ASSERT_EQ(outer.vertices.size(), 4u);
    EXPECT_EQ(outer.vertices[2].point, QPointF(10, 10));

    const HatchPath &island = hatch.paths[1];
    EXPECT_EQ(island.flags, HatchPath::Outermost);
    ASSERT_EQ(island.edges.size(), 4u);
    const auto &line = std::get<HatchLineEdge>(island.edges[0]);
    EXPECT_EQ(line.end, QPointF(6, 4));
    const auto &arc = std::get<HatchArcEdge>(island.edges[1]);
    EXPECT_EQ(arc.centre, QPointF(6, 5));
    EXPECT_EQ(arc.radius, 1);
    EXPECT_EQ(arc.startAngle, 270);
    const auto &ellipse = std::get<HatchEllipseEdge>(island.edges[2]);
    EXPECT_EQ(ellipse.majorAxis, QPointF(1, 0));
    EXPECT_EQ(ellipse.ratio, 0.5);
    const SplineCurve &spline = *std::get<HatchSplineEdge>(island.edges[3]).curve;
    EXPECT_EQ(spline.degree, 3);
    EXPECT_EQ(spline.knots.size(), 8u);
    EXPECT_EQ(spline.controlPoints.back(), QPointF(4, 4));

    ASSERT_EQ(hatch.patternLines.size(), 1u);
    EXPECT_EQ(hatch.patternLines[0].angle, 45);
    EXPECT_EQ(hatch.patternLines[0].offset, QPointF(-std::numbers::sqrt2 / 2, std::numbers::sqrt2 / 2));
    EXPECT_TRUE(hatch.patternLines[0].dashes.empty());
}

TEST(HatchEntity, IslandOfEveryEdgeKindIsCutOut)
{
    expectRegion(ReadHatch(HatchWithIsland).hatch, {
                                                       {{1, 1}, true},
                                                       {{9.9, 9.9}, true},
                                                       {{11, 5}, false},
                                                       {{5, 5}, false},   // the island's middle
                                                       {{6.8, 5}, false}, // in the arc's bulge
                                                       {{5, 6.4}, false}, // in the half ellipse
                                                       {{3.7, 5}, false}, // in the spline's bulge
                                                       {{3.5, 5}, true},  // just beyond it
                                                       {{7.2, 5}, true},
                                                   });
}

TEST(HatchEntity, SpliceEdgeFitDataAndSourceObjects)
{
    // A newer file writes the spline edge's fit data; an older one goes straight on to the source objects.
    const ReadHatch newer("92\n1\n93\n1\n72\n4\n94\n3\n73\n0\n74\n0\n95\n0\n96\n0\n97\n2\n11\n0\n21\n0\n11\n4\n21\n0\n"
                          "12\n0\n22\n1\n13\n0\n23\n-1\n97\n1\n330\nAB\n92\n3\n93\n0\n75\n0\n");
    ASSERT_EQ(newer.hatch.paths.size(), 2u);
    const SplineCurve &fitted = *std::get<HatchSplineEdge>(newer.hatch.paths[0].edges[0]).curve;
    EXPECT_EQ(fitted.fitPoints, (std::vector<QPointF>{{0, 0}, {4, 0}}));
    EXPECT_EQ(fitted.startTangent, QPointF(0, 1));
    EXPECT_EQ(fitted.endTangent, QPointF(0, -1));
    EXPECT_TRUE(newer.left.empty());

    const ReadHatch older("92\n1\n93\n1\n72\n4\n94\n1\n73\n0\n74\n0\n95\n4\n96\n2\n40\n0\n40\n0\n40\n1\n40\n1\n"
                          "10\n0\n20\n0\n10\n4\n20\n0\n97\n1\n330\nAB\n92\n1\n93\n1\n72\n1\n10\n0\n20\n0\n11\n1\n21\n1\n"
                          "97\n0\n75\n0\n");
    ASSERT_EQ(older.hatch.paths.size(), 2u);
    EXPECT_TRUE(std::get<HatchSplineEdge>(older.hatch.paths[0].edges[0]).curve->fitPoints.empty());
    EXPECT_EQ(std::get<HatchLineEdge>(older.hatch.paths[1].edges[0]).end, QPointF(1, 1));
    EXPECT_TRUE(older.left.empty());
}

TEST(HatchEntity, SolidAndGradientFillsAreSolid)
{
    EXPECT_TRUE(ReadHatch("2\nSOLID\n70\n1\n91\n0\n75\n0\n76\n1\n98\n0\n").hatch.fillsSolid());
    EXPECT_TRUE(ReadHatch("70\n0\n91\n0\n75\n0\n76\n1\n98\n0\n450\n1\n").hatch.fillsSolid());
    EXPECT_FALSE(ReadHatch("70\n0\n91\n0\n75\n0\n76\n1\n98\n0\n450\n0\n").hatch.fillsSolid());
}

TEST(HatchEntity, TextWhereANumberBelongsIsATypeMismatch)
{
    const char *const places[] = {
        "70\nabc\n",                                 // the solid flag
        "92\n2\n72\n0\n93\n1\n10\n1,5\n",            // a vertex
        "92\n0\n93\n1\n72\n2\n40\nr\n",              // an arc's radius
        "91\n0\n75\n0\n78\n1\n53\n0\n49\n-\n",       // a dash
    };
    for (const char *lines : places) {
        try {
            ReadHatch read(lines);
            ADD_FAILURE() << lines;
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.kind(), ConversionError::Kind::TypeMismatch) << lines;
        }
    }
}

TEST(HatchBoundary, StyleChoosesTheLoops)
{
    // A square with an island holding an island of its own.
    const std::string paths = squarePath(0, 0, 10, HatchPath::External) + squarePath(3, 3, 4, HatchPath::Outermost) +
                              squarePath(4.5, 4.5, 1, 0);
    const QPointF ring(1, 1), islandRing(3.5, 3.5), middle(5, 5);
    expectRegion(hatchOf(paths, "0"), {{ring, true}, {islandRing, false}, {middle, true}});
    expectRegion(hatchOf(paths, "1"), {{ring, true}, {islandRing, false}, {middle, false}});
    expectRegion(hatchOf(paths, "2"), {{ring, true}, {islandRing, true}, {middle, true}});
    // Loops flagged neither external nor outermost: the flags say nothing, every loop counts.
    const std::string unflagged = squarePath(0, 0, 10, 0) + squarePath(3, 3, 4, 0);
    expectRegion(hatchOf(unflagged, "2"), {{ring, true}, {islandRing, false}});
}

TEST(HatchBoundary, BulgesMakeArcsOnTheirSide)
{
    // From (0, 0) to (2, 0) with a bulge, and straight back: a half disc of radius 1 about (1, 0).
    struct Case
    {
        const char *bulge;
        double side; // +1: the disc lies above the chord
    };
    for (const Case &c : {Case{"-1", 1}, Case{"1", -1}}) {
        SCOPED_TRACE(c.bulge);
        const HatchEntity hatch = hatchOf(std::string("92\n2\n72\n1\n73\n1\n93\n2\n10\n0\n20\n0\n42\n") + c.bulge +
                                          "\n10\n2\n20\n0\n97\n0\n");
        const std::vector<QPolygonF> loops = HatchLoops(hatch, Tolerance);
        ASSERT_EQ(loops.size(), 1u);
        double reach = 0;
        for (const QPointF &p : loops[0]) {
            EXPECT_NEAR(std::hypot(p.x() - 1, p.y()), 1, 1e-9); // the chord's ends lie on the circle too
            reach = std::max(reach, p.y() * c.side);
        }
        EXPECT_NEAR(reach, 1, Tolerance);
        expectRegion(hatch, {{{1, 0.5 * c.side}, true}, {{1, -0.5 * c.side}, false}, {{0.2, 0.8 * c.side}, false}});
    }
}

TEST(HatchBoundary, ClockwiseEdgesWriteMirroredAngles)
{
    // Quarter discs in the first quadrant, bounded by an arc or an elliptic arc written either way round.
    struct Case
    {
        const char *name;
        const char *edges;
        Probes probes;
    };
    const Probes circle = {{{0.3, 0.3}, true}, {{0.8, 0.8}, false}, {{0.3, -0.3}, false}, {{-0.3, 0.3}, false}};
    const Probes ellipse = {{{1, 0.5}, true}, {{1.9, 0.5}, false}, {{1, -0.2}, false}, {{-0.2, 0.5}, false}};
    const Case cases[] = {
        {"counter-clockwise arc",
         "72\n1\n10\n0\n20\n0\n11\n1\n21\n0\n72\n2\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n73\n1\n"
         "72\n1\n10\n0\n20\n1\n11\n0\n21\n0\n",
         circle},
        {"clockwise arc",
         "72\n1\n10\n0\n20\n0\n11\n0\n21\n1\n72\n2\n10\n0\n20\n0\n40\n1\n50\n270\n51\n360\n73\n0\n"
         "72\n1\n10\n1\n20\n0\n11\n0\n21\n0\n",
         circle},
        {"clockwise elliptic arc",
         "72\n1\n10\n0\n20\n0\n11\n0\n21\n1\n72\n3\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n50\n270\n51\n360\n73\n0\n"
         "72\n1\n10\n2\n20\n0\n11\n0\n21\n0\n",
         ellipse},
        {"edges written out of turn",
         "72\n1\n10\n0\n20\n0\n11\n1\n21\n0\n72\n2\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n73\n1\n"
         "72\n1\n10\n0\n20\n0\n11\n0\n21\n1\n",
         circle},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRegion(hatchOf(std::string("92\n1\n93\n3\n") + c.edges + "97\n0\n"), c.probes);
    }
}

TEST(HatchBoundary, EllipseEdgeAnglesAreAnglesNotParameters)
{
    // From 45 degrees: the point of the ellipse in that direction, not the one at parameter 45 degrees.
    const HatchEntity hatch = hatchOf("92\n1\n93\n1\n72\n3\n10\n0\n20\n0\n11\n2\n21\n0\n40\n0.5\n50\n45\n51\n90\n73\n1\n"
                                      "97\n0\n");
    const std::vector<QPolygonF> loops = HatchLoops(hatch, Tolerance);
    ASSERT_EQ(loops.size(), 1u);
    const double r = 2 / std::sqrt(5.0); // (2 cos t, sin t) with tan t = 2
    EXPECT_NEAR(loops[0].front().x(), r, 1e-12);
    EXPECT_NEAR(loops[0].front().y(), r, 1e-12);
    EXPECT_NEAR(loops[0].back().x(), 0, 1e-12);
    EXPECT_NEAR(loops[0].back().y(), 1, 1e-12);
}

HatchPatternLine patternLine(double angle, QPointF base, QPointF offset, std::vector<double> dashes = {})
{
    return HatchPatternLine{angle, base, offset, std::move(dashes)};
}

// The square from (0, 0) to (10, 10) with the square island from (4.2, 4.2) to (5.8, 5.8).
std::vector<QPolygonF> squareWithIsland()
{
    return {QPolygonF({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), QPolygonF({{4.2, 4.2}, {5.8, 4.2}, {5.8, 5.8}, {4.2, 5.8}})};
}

const QRectF Everywhere(-100, -100, 200, 200);

bool holds(const std::vector<QLineF> &lines, QLineF wanted)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QLineF &l) {
        return QLineF(l.p1(), wanted.p1()).length() < 1e-9 && QLineF(l.p2(), wanted.p2()).length() < 1e-9;
    });
}

TEST(HatchPattern, LinesAreClippedToTheSquareAroundTheIsland)
{
    // Lines x - y = c for c = 9.5, 8.5, ... -9.5: twenty cross the square, and the four with |c| < 1.6
    // are cut in two by the island.
    const std::vector<HatchPatternLine> pattern = {patternLine(45, {0.5, 0}, {-0.5, 0.5})};
    const std::vector<QPolygonF> loops = squareWithIsland();
    const auto lines = HatchPatternLines(pattern, loops, Everywhere, 1000);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), 24u);
    EXPECT_TRUE(holds(*lines, {{0.5, 0}, {4.7, 4.2}}));
    EXPECT_TRUE(holds(*lines, {{5.8, 5.3}, {10, 9.5}}));
    EXPECT_TRUE(holds(*lines, {{9.5, 0}, {10, 0.5}}));
    EXPECT_TRUE(holds(*lines, {{0, 9.5}, {0.5, 10}}));
    const QPainterPath region = HatchBoundary(loops);
    for (const QLineF &l : *lines) {
        EXPECT_GT(l.dx(), 0); // along the pattern's direction, 45 degrees
        EXPECT_NEAR(l.dx(), l.dy(), 1e-9);
        EXPECT_TRUE(region.contains(l.center()));
    }
    // Just enough room, and one piece too few.
    EXPECT_TRUE(HatchPatternLines(pattern, loops, Everywhere, 24));
    EXPECT_FALSE(HatchPatternLines(pattern, loops, Everywhere, 23));
}

TEST(HatchPattern, DashesDotsAndTheClipRectangle)
{
    // Level lines y = 0.5, 1.5, ... 9.5 across the square from (0, 0) to (10, 10), their pattern starting
    // at x = 0.5.
    struct Case
    {
        const char *name;
        std::vector<double> dashes;
        QRectF clip;
        std::size_t count;
        std::size_t onFirstLine;     // pieces on y = 0.5
        std::vector<QLineF> pieces; // some of them
    };
    const Case cases[] = {
        {"unbroken", {}, Everywhere, 10, 1, {{{0, 0.5}, {10, 0.5}}}},
        {"dash 2, gap 1", {2, -1}, Everywhere, 40, 4,
         {{{0.5, 0.5}, {2.5, 0.5}}, {{3.5, 0.5}, {5.5, 0.5}}, {{6.5, 0.5}, {8.5, 0.5}}, {{9.5, 0.5}, {10, 0.5}}}},
        {"dots", {0, -1}, Everywhere, 100, 10, {{{0.5, 0.5}, {0.5, 0.5}}, {{9.5, 0.5}, {9.5, 0.5}}}},
        {"left half", {2, -1}, QRectF(0, 0, 5, 20), 20, 2, {{{0.5, 0.5}, {2.5, 0.5}}, {{3.5, 0.5}, {5, 0.5}}}},
        {"gaps only", {-1}, Everywhere, 0, 0, {}},
    };
    const std::vector<QPolygonF> square = {QPolygonF({{0, 0}, {10, 0}, {10, 10}, {0, 10}})};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = HatchPatternLines({patternLine(0, {0.5, 0.5}, {0, 1}, c.dashes)}, square, c.clip, 1000);
        ASSERT_TRUE(lines);
        EXPECT_EQ(lines->size(), c.count);
        EXPECT_EQ(std::count_if(lines->begin(), lines->end(), [](const QLineF &l) { return l.y1() == 0.5; }),
                  std::ptrdiff_t(c.onFirstLine));
        for (const QLineF &piece : c.pieces)
            EXPECT_TRUE(holds(*lines, piece)) << piece.x1() << " to " << piece.x2();
    }
}

TEST(HatchPattern, TooDenseAPatternAsksForASolidFill)
{
    const std::vector<QPolygonF> square = {QPolygonF({{0, 0}, {10, 0}, {10, 10}, {0, 10}})};
    struct Case
    {
        const char *name;
        HatchPatternLine line;
    };
    const Case cases[] = {
        {"lines 1e-7 apart", patternLine(0, {}, {0, 1e-7})},
        {"no offset", patternLine(30, {}, {})},
        {"offset along the lines", patternLine(0, {}, {2, 0})},
        {"dashes 1e-7 long", patternLine(0, {}, {0, 1}, {1e-7, -1e-7})},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(HatchPatternLines({c.line}, square, Everywhere, 10000)) << c.name;
    // Nothing of the region can be seen, or there is no pattern: nothing to draw, whatever the density.
    const auto unseen = HatchPatternLines({cases[1].line}, square, QRectF(20, 20, 5, 5), 10000);
    ASSERT_TRUE(unseen);
    EXPECT_TRUE(unseen->empty());
    EXPECT_TRUE(HatchPatternLines({}, square, Everywhere, 10000)->empty());
}

TEST(HatchBoundary, AMillionEdgesStayBounded)
{
    // A circle of a million line edges, hatched with lines 1 apart.
    constexpr int Edges = 1000000;
    HatchEntity hatch;
    hatch.paths.push_back(HatchPath{HatchPath::External, {}, {}});
    auto at = [](int i) {
        const double a = 2 * std::numbers::pi * i / Edges;
        return QPointF(50 * std::cos(a), 50 * std::sin(a));
    };
    for (int i = 0; i < Edges; ++i)
        hatch.paths[0].edges.push_back(HatchLineEdge{at(i), at(i + 1)});
    const std::vector<QPolygonF> loops = HatchLoops(hatch, Tolerance);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].size(), qsizetype(Edges) + 1); // the last point closes on the first
    EXPECT_TRUE(HatchBoundary(loops).contains(QPointF(0, 0)));
    const auto lines = HatchPatternLines({patternLine(0, {0, 0.5}, {0, 1})}, loops, Everywhere, 1000);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), 100u);

    // A hundred thousand whole circles would want some 700 million points at this tolerance.
    HatchEntity circles;
    circles.paths.push_back(HatchPath{HatchPath::External, {}, {}});
    for (int i = 0; i < 100000; ++i)
        circles.paths[0].edges.push_back(HatchArcEdge{QPointF(i, 0), 1000, 0, 360, true});
    std::size_t points = 0;
    for (const QPolygonF &loop : HatchLoops(circles, 1e-4))
        points += std::size_t(loop.size());
    EXPECT_LE(points, MaxHatchPoints + 2 * 100000);
}
} // namespace
