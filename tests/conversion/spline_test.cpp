#include "conversion_error.h"
#include "convert_helper.h"
#include "fit_interpolation.h"
#include "spline_curve.h"
#include "spline_entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace {
constexpr double Tolerance = 0.01;

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double s = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    return distance(p, a + ab * s);
}

double distanceToPolyline(QPointF p, const std::vector<QPointF> &line)
{
    double best = line.empty() ? INFINITY : distance(p, line.front());
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, distanceToSegment(p, line[i - 1], line[i]));
    return best;
}

// The B-spline basis function N(i, p) at u by its recursive definition, kept apart from the code under
// test on purpose: it is slow and plain.
double basis(const std::vector<double> &u, std::size_t i, int p, double x)
{
    if (p == 0)
        return u[i] <= x && x < u[i + 1] ? 1 : 0;
    double value = 0;
    if (u[i + std::size_t(p)] > u[i])
        value += (x - u[i]) / (u[i + std::size_t(p)] - u[i]) * basis(u, i, p - 1, x);
    if (u[i + std::size_t(p) + 1] > u[i + 1])
        value += (u[i + std::size_t(p) + 1] - x) / (u[i + std::size_t(p) + 1] - u[i + 1]) * basis(u, i + 1, p - 1, x);
    return value;
}

QPointF referencePoint(const SplineCurve &c, double x)
{
    QPointF sum;
    double weight = 0;
    for (std::size_t i = 0; i < c.controlPoints.size(); ++i) {
        const double n = basis(c.knots, i, c.degree, x) * (c.weights.empty() ? 1 : c.weights[i]);
        sum += c.controlPoints[i] * n;
        weight += n;
    }
    return sum / weight;
}

// Checks both ways that the polyline is the curve within the tolerance: every vertex on the curve,
// and every point of the curve within the tolerance of the polyline.
void expectFollows(const std::vector<QPointF> &line, const std::function<QPointF(double)> &curve, double from,
                   double to, double tolerance)
{
    ASSERT_GE(line.size(), 2u);
    constexpr int Samples = 20000;
    std::vector<QPointF> dense;
    for (int i = 0; i < Samples; ++i)
        dense.push_back(curve(from + (to - from) * i / Samples));
    dense.push_back(curve(std::nextafter(to, from))); // the basis vanishes at the very end
    double strayed = 0;
    for (const QPointF &p : dense)
        strayed = std::max(strayed, distanceToPolyline(p, line));
    EXPECT_LE(strayed, tolerance);
    double offCurve = 0;
    for (const QPointF &p : line)
        offCurve = std::max(offCurve, distanceToPolyline(p, dense));
    EXPECT_LE(offCurve, 1e-5);
}

SplineCurve controlCurve(int degree, std::vector<QPointF> points, std::vector<double> knots,
                         std::vector<double> weights = {})
{
    SplineCurve c;
    c.degree = degree;
    c.controlPoints = std::move(points);
    c.knots = std::move(knots);
    c.weights = std::move(weights);
    return c;
}

const double H = std::numbers::sqrt2 / 2;

SplineCurve quarterCircle() { return controlCurve(2, {{1, 0}, {1, 1}, {0, 1}}, {0, 0, 0, 1, 1, 1}, {1, H, 1}); }

SplineCurve wholeCircle()
{
    return controlCurve(2, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}},
                        {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}, {1, H, 1, H, 1, H, 1, H, 1});
}

struct CurveCase
{
    const char *name;
    SplineCurve curve;
};

TEST(Spline, FollowsTheCurveWithinTheTolerance)
{
    const CurveCase cases[] = {
        {"clamped cubic Bezier", controlCurve(3, {{0, 0}, {1, 2}, {3, 2}, {4, 0}}, {0, 0, 0, 0, 1, 1, 1, 1})},
        {"clamped cubic, three spans, a double knot",
         controlCurve(3, {{0, 0}, {1, 3}, {2, -1}, {4, 4}, {5, 0}, {7, 2}, {8, 0}}, {0, 0, 0, 0, 1, 2, 2, 4, 4, 4, 4})},
        {"unclamped uniform cubic", controlCurve(3, {{0, 0}, {1, 2}, {3, 2}, {4, 0}, {6, 1}}, {0, 1, 2, 3, 4, 5, 6, 7, 8})},
        {"rational quarter circle", quarterCircle()},
        {"rational whole circle", wholeCircle()},
        {"weighted cubic", controlCurve(3, {{0, 0}, {1, 2}, {3, 2}, {4, 0}}, {0, 0, 0, 0, 1, 1, 1, 1}, {1, 5, 0.2, 1})},
        {"degree 1 is the control polygon", controlCurve(1, {{0, 0}, {2, 1}, {3, -1}}, {0, 0, 1, 2, 2})},
    };
    for (const CurveCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QPointF> line = FlattenSpline(c.curve, Tolerance);
        const std::size_t p = std::size_t(c.curve.degree);
        const double from = c.curve.knots[p], to = c.curve.knots[c.curve.controlPoints.size()];
        expectFollows(line, [&](double u) { return referencePoint(c.curve, u); }, from, to, Tolerance);
        EXPECT_LT(distance(line.front(), referencePoint(c.curve, from)), 1e-9);
        EXPECT_LT(distance(line.back(), referencePoint(c.curve, std::nextafter(to, from))), 1e-9);
    }
}

TEST(Spline, RationalCirclesLieOnTheCircle)
{
    for (const CurveCase &c : {CurveCase{"quarter", quarterCircle()}, CurveCase{"whole", wholeCircle()}}) {
        SCOPED_TRACE(c.name);
        const std::vector<QPointF> line = FlattenSpline(c.curve, Tolerance);
        for (std::size_t i = 0; i < line.size(); ++i) {
            EXPECT_NEAR(std::hypot(line[i].x(), line[i].y()), 1, 1e-12);
            if (i > 0) // a chord's middle is where it strays furthest inside
                EXPECT_GE(std::hypot((line[i] + line[i - 1]).x() / 2, (line[i] + line[i - 1]).y() / 2), 1 - Tolerance);
        }
    }
    EXPECT_EQ(FlattenSpline(wholeCircle(), Tolerance).back(), QPointF(1, 0));
}

TEST(Spline, ACoarserToleranceTakesFewerPoints)
{
    const std::size_t fine = FlattenSpline(wholeCircle(), 1e-4).size();
    const std::size_t coarse = FlattenSpline(wholeCircle(), 1e-2).size();
    EXPECT_LT(coarse, fine);
    EXPECT_GE(coarse, 8u);
    // 1 - cos(pi / n) <= 1e-4 needs n >= 223 chords around the circle; halving overshoots by 2 at most.
    EXPECT_GE(fine, 223u);
    EXPECT_LE(fine, 2 * 512u);
}

SplineCurve fitCurve(std::vector<QPointF> points, bool closed = false)
{
    SplineCurve c;
    c.fitPoints = std::move(points);
    c.closed = closed;
    return c;
}

TEST(Spline, FitPointsArePassedThrough)
{
    SplineCurve tangents = fitCurve({{0, 0}, {3, 1}, {6, 0}});
    tangents.startTangent = QPointF(0, 2); // a direction; its length does not count
    tangents.endTangent = QPointF(0, -1);
    const CurveCase cases[] = {
        {"five points", fitCurve({{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}})},
        {"uneven spacing", fitCurve({{0, 0}, {0.1, 0.3}, {5, 2}, {5.2, 2.1}, {9, -3}, {12, 0}})},
        {"three points", fitCurve({{0, 0}, {1, 1}, {2, 0}})},
        {"repeated point", fitCurve({{0, 0}, {1, 1}, {1, 1}, {2, 0}, {3, 1}})},
        {"end tangents", tangents},
        {"closed", fitCurve({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true)},
    };
    for (const CurveCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QPointF> line = FlattenSpline(c.curve, Tolerance);
        ASSERT_GE(line.size(), 3u);
        for (const QPointF &p : c.curve.fitPoints)
            EXPECT_LE(distanceToPolyline(p, line), Tolerance) << p.x() << "," << p.y();
        EXPECT_LT(distance(line.front(), c.curve.fitPoints.front()), 1e-9);
        const QPointF end = c.curve.closed ? c.curve.fitPoints.front() : c.curve.fitPoints.back();
        EXPECT_LT(distance(line.back(), end), 1e-9);
    }
}

TEST(Spline, FitCurveLeavesAlongItsTangents)
{
    SplineCurve c = fitCurve({{0, 0}, {4, 0}});
    EXPECT_EQ(FlattenSpline(c, Tolerance), (std::vector<QPointF>{{0, 0}, {4, 0}})); // no tangents: straight
    c.startTangent = QPointF(0, 3);
    c.endTangent = QPointF(0, -1);
    const std::vector<QPointF> line = FlattenSpline(c, Tolerance / 100);
    ASSERT_GE(line.size(), 4u);
    auto direction = [](QPointF a, QPointF b) { return (b - a) / distance(a, b); };
    EXPECT_GT(QPointF::dotProduct(direction(line[0], line[1]), QPointF(0, 1)), 0.99);
    EXPECT_GT(QPointF::dotProduct(direction(line[line.size() - 2], line.back()), QPointF(0, -1)), 0.99);
    EXPECT_EQ(line.back(), QPointF(4, 0));
}

TEST(Spline, EndTangentIsTheFivePointEstimate)
{
    // At an end the estimate is (3 c1 - c2) / 2 for the first two chords c1, c2; the chord itself
    // without a third point, or where the estimate vanishes.
    const struct
    {
        const char *name;
        QPointF first, second;
        std::optional<QPointF> third;
        QPointF tangent;
    } cases[] = {
        {"arch", {0, 0}, {1, 1}, QPointF(2, 0), {1, 2}},
        {"turning up", {0, 0}, {2, 1}, QPointF(3, 4), {2.5, 0}},
        {"even steps on a line", {0, 0}, {1, 0}, QPointF(2, 0), {1, 0}},
        {"two points", {1, 1}, {4, 5}, std::nullopt, {3, 4}},
        {"estimate vanishes", {0, 0}, {1, 0}, QPointF(4, 0), {1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EstimatedEndTangent(c.first, c.second, c.third), c.tangent);
    }
}

TEST(Spline, FitPointsWithoutTangentsMakeTwoControlPointsMore)
{
    const auto near = [](const std::vector<QPointF> &got, const std::vector<QPointF> &want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_LT(distance(got[i], want[i]), 1e-8) << i << ": " << got[i].x() << ", " << got[i].y();
    };
    {
        // Even steps on a line: the curve is the line at even speed, each control point at its knots'
        // average (0, 1/9, 1/3, 2/3, 8/9, 1) times the length.
        const SplineCurve curve = InterpolateFitPoints(fitCurve({{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
        EXPECT_EQ(curve.degree, 3);
        EXPECT_EQ(curve.knots, (std::vector<double>{0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1}));
        near(curve.controlPoints, {{0, 0}, {1.0 / 3, 0}, {1, 0}, {2, 0}, {8.0 / 3, 0}, {3, 0}});
    }
    {
        // An arch: chord length 2 sqrt 2 in all, one inner knot at 1/2. Each end's control point lies a
        // third of its chord's share of the derivative along the estimated tangent, (1, 2) and (1, -2):
        // sqrt 2 / 3 along it. The basis at 1/2 is 1/4, 1/2, 1/4, so the middle one is (Q1 - (P1 + P3) / 4) * 2.
        const SplineCurve curve = InterpolateFitPoints(fitCurve({{0, 0}, {1, 1}, {2, 0}}));
        EXPECT_EQ(curve.knots, (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
        const double along = std::sqrt(2.0) / 3 / std::sqrt(5.0);
        near(curve.controlPoints, {{0, 0}, {along, 2 * along}, {1, 2 - 2 * along}, {2 - along, 2 * along}, {2, 0}});
    }
    {
        // Six fit points make eight control points: the ends leave level and arrive upright, as the
        // estimate at each end says, the second point the first chord's length (sqrt 5) over 3 along it.
        // The inner points as an independent implementation of the same construction gives them.
        const SplineCurve curve = InterpolateFitPoints(fitCurve({{0, 0}, {2, 1}, {3, 4}, {5, 5}, {8, 3}, {9, 0}}));
        ASSERT_EQ(curve.knots.size(), 12u);
        const double total = 2 * std::sqrt(5.0) + 2 * std::sqrt(10.0) + std::sqrt(13.0);
        EXPECT_NEAR(curve.knots[4], std::sqrt(5.0) / total, 1e-12);
        EXPECT_NEAR(curve.knots[7], 1 - std::sqrt(10.0) / total, 1e-12);
        near(curve.controlPoints, {{0, 0},
                                   {std::sqrt(5.0) / 3, 0},
                                   {2.744595564, 0.948036783},
                                   {2.261865308, 4.05780386},
                                   {5.564991784, 5.61064463},
                                   {8.209707906, 3.224374283},
                                   {9, std::sqrt(10.0) / 3},
                                   {9, 0}});
    }
}

TEST(Spline, FewerThanTwoFitPointsDrawNothing)
{
    EXPECT_TRUE(FlattenSpline(fitCurve({}), Tolerance).empty());
    EXPECT_TRUE(FlattenSpline(fitCurve({{1, 1}, {1, 1}}), Tolerance).empty());
}

TEST(Spline, ClosedAndPeriodicCurvesEndWhereTheyStart)
{
    // Uniform cubic over a square, written three ways: the knots of one period, the control points
    // wrapped round with the usual knot count, and an open curve that the closed flag shuts.
    const std::vector<QPointF> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    SplineCurve period = controlCurve(3, square, {0, 1, 2, 3, 4});
    period.closed = period.periodic = true;
    std::vector<QPointF> wrappedPoints = square;
    wrappedPoints.insert(wrappedPoints.end(), square.begin(), square.begin() + 3);
    SplineCurve wrapped = controlCurve(3, wrappedPoints, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    wrapped.closed = wrapped.periodic = true;
    for (const CurveCase &c : {CurveCase{"one period", period}, CurveCase{"wrapped", wrapped}}) {
        SCOPED_TRACE(c.name);
        const std::vector<QPointF> line = FlattenSpline(c.curve, Tolerance);
        EXPECT_LT(distance(line.front(), line.back()), 1e-9);
        // A uniform cubic passes (P0 + 4 P1 + P2) / 6 at each knot.
        for (std::size_t i = 0; i < 4; ++i) {
            const QPointF knotPoint = (square[i] + 4 * square[(i + 1) % 4] + square[(i + 2) % 4]) / 6;
            EXPECT_LE(distanceToPolyline(knotPoint, line), Tolerance);
        }
        EXPECT_GT(distanceToPolyline(QPointF(2, 2), line), 1.0); // it goes round the square's middle
    }
    SplineCurve shut = controlCurve(3, {{0, 0}, {1, 2}, {3, 2}, {4, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    shut.closed = true;
    const std::vector<QPointF> line = FlattenSpline(shut, Tolerance);
    EXPECT_EQ(line.front(), line.back());
    EXPECT_EQ(line[line.size() - 2], QPointF(4, 0));
}

TEST(Spline, CurvesThatCannotBeMadeDrawNothing)
{
    const SplineCurve good = controlCurve(3, {{0, 0}, {1, 2}, {3, 2}, {4, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    ASSERT_FALSE(FlattenSpline(good, Tolerance).empty());
    struct Case
    {
        const char *name;
        std::function<void(SplineCurve &)> spoil;
    };
    const Case cases[] = {
        {"knots out of order", [](SplineCurve &c) { c.knots = {0, 0, 0, 1, 0.5, 1, 1, 1}; }},
        {"one knot too few", [](SplineCurve &c) { c.knots.pop_back(); }},
        {"one knot too many", [](SplineCurve &c) { c.knots.push_back(1); }},
        {"all knots equal", [](SplineCurve &c) { c.knots.assign(8, 1.0); }},
        {"fewer control points than the degree needs", [](SplineCurve &c) { c.controlPoints.pop_back(); c.knots.pop_back(); }},
        {"a weight short", [](SplineCurve &c) { c.weights = {1, 1, 1}; }},
        {"a zero weight", [](SplineCurve &c) { c.weights = {1, 0, 1, 1}; }},
        {"a negative weight", [](SplineCurve &c) { c.weights = {1, -2, 1, 1}; }},
        {"degree 0", [](SplineCurve &c) { c.degree = 0; }},
        {"degree beyond the limit",
         [](SplineCurve &c) {
             c.degree = MaxSplineDegree + 1;
             c.controlPoints.assign(MaxSplineDegree + 2, QPointF(1, 1));
             c.knots.clear();
         }},
        {"periodic knots without the flag", [](SplineCurve &c) { c.knots = {0, 1, 2, 3, 4}; }},
    };
    for (const Case &c : cases) {
        SplineCurve spoilt = good;
        c.spoil(spoilt);
        EXPECT_TRUE(FlattenSpline(spoilt, Tolerance).empty()) << c.name;
    }
}

TEST(Spline, MissingKnotsMakeAClampedUniformCurve)
{
    SplineCurve c = controlCurve(3, {{0, 0}, {1, 2}, {3, 2}, {4, 0}}, {});
    const std::vector<QPointF> line = FlattenSpline(c, Tolerance);
    c.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    EXPECT_EQ(line, FlattenSpline(c, Tolerance));
}

// Zigzag control points: a curve that turns all the time.
std::vector<QPointF> zigzag(std::size_t count)
{
    std::vector<QPointF> points(count);
    for (std::size_t i = 0; i < count; ++i)
        points[i] = QPointF(double(i), (i % 2) ? 1.0 : -1.0);
    return points;
}

TEST(Spline, WorkAndPointsStayBounded)
{
    SplineCurve fitMillion;
    fitMillion.fitPoints = zigzag(1000000);
    const CurveCase cases[] = {
        {"degree 30", controlCurve(30, zigzag(31), {})},
        {"degree 30, a million control points", controlCurve(30, zigzag(1000000), {})},
        {"cubic, a million control points", controlCurve(3, zigzag(1000000), {})},
        {"a million fit points", fitMillion},
    };
    for (const CurveCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QPointF> line = FlattenSpline(c.curve, 1e-3);
        ASSERT_GE(line.size(), 2u);
        EXPECT_LE(line.size(), MaxSplinePoints);
        const QPointF first = c.curve.controlPoints.empty() ? c.curve.fitPoints.front() : c.curve.controlPoints.front();
        EXPECT_LT(distance(line.front(), first), 1e-9); // clamped: it starts on the first point
    }
    // A tolerance of nothing asks for endless halving: the cap stops it.
    EXPECT_LE(FlattenSpline(wholeCircle(), 0.0, 500).size(), 500u);
    EXPECT_LE(FlattenSpline(controlCurve(30, zigzag(31), {}), 0.0).size(), MaxSplinePoints);
}

TEST(Spline, DegreeThirtyIsStillTheCurve)
{
    // Without knots, 31 control points of degree 30 make one Bezier curve; the recursive basis would
    // take 2^30 steps, so the reference is de Casteljau's.
    const std::vector<QPointF> points = zigzag(31);
    auto bezier = [&](double t) {
        std::vector<QPointF> p = points;
        for (std::size_t r = 1; r < p.size(); ++r)
            for (std::size_t j = 0; j + r < p.size(); ++j)
                p[j] = p[j] * (1 - t) + p[j + 1] * t;
        return p[0];
    };
    expectFollows(FlattenSpline(controlCurve(30, points, {}), Tolerance / 10), bezier, 0, 1, Tolerance / 10);
}

// A SPLINE entity for the curve, as a CAD program writes it.
QByteArray splineEntity(const SplineCurve &c)
{
    QByteArray e = "0\nSPLINE\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbSpline\n210\n0.0\n220\n0.0\n230\n1.0\n";
    auto add = [&](int code, double value) {
        e += QByteArray::number(code) + "\n" + QByteArray::number(value, 'g', 17) + "\n";
    };
    add(70, c.weights.empty() ? 8 : 12); // planar, and rational where it has weights
    add(71, c.degree);
    add(72, double(c.knots.size()));
    add(73, double(c.controlPoints.size()));
    add(74, double(c.fitPoints.size()));
    if (c.startTangent) {
        add(12, c.startTangent->x());
        add(22, c.startTangent->y());
        add(32, 0);
    }
    if (c.endTangent) {
        add(13, c.endTangent->x());
        add(23, c.endTangent->y());
        add(33, 0);
    }
    for (double knot : c.knots)
        add(40, knot);
    for (std::size_t i = 0; i < c.controlPoints.size(); ++i) {
        if (!c.weights.empty())
            add(41, c.weights[i]);
        add(10, c.controlPoints[i].x());
        add(20, c.controlPoints[i].y());
        add(30, 0);
    }
    for (const QPointF &p : c.fitPoints) {
        add(11, p.x());
        add(21, p.y());
        add(31, 0);
    }
    return e;
}

struct PictureCase
{
    const char *name;
    SplineCurve curve;
    std::function<QPointF(double)> at; // the curve's points, drawing units
    double from, to;                   // its domain
};

TEST(SplinePicture, CurvesReadBackPixelByPixel)
{
    // At multiplier 4 the picture keeps its least size, 699 x 440 pixels, 6605 twips high: drawing point
    // (x, y) falls in the pixel that holds (4 x, 6605 / 15 - 4 y).
    constexpr double Scale = 4, Height = 6605.0 / 15;
    auto toPixels = [&](QPointF p) { return QPointF(p.x() * Scale, Height - p.y() * Scale); };

    SplineCurve circle = wholeCircle();
    for (QPointF &p : circle.controlPoints)
        p = QPointF(140, 30) + p * 20;
    // Fit points on a half circle about (60, 70) of radius 25, leaving upward and arriving downward.
    SplineCurve halfCircle;
    auto onHalfCircle = [](double t) { return QPointF(60 + 25 * std::cos(t), 70 + 25 * std::sin(t)); };
    for (int i = 0; i <= 8; ++i)
        halfCircle.fitPoints.push_back(onHalfCircle(std::numbers::pi * i / 8));
    halfCircle.startTangent = QPointF(0, 1);
    halfCircle.endTangent = QPointF(0, -1);

    const SplineCurve clamped = controlCurve(3, {{5, 5}, {15, 45}, {35, 45}, {45, 5}}, {0, 0, 0, 0, 1, 1, 1, 1});
    const SplineCurve unclamped =
        controlCurve(3, {{55, 5}, {65, 45}, {85, 45}, {95, 5}, {105, 45}}, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    const PictureCase cases[] = {
        {"clamped cubic", clamped, [&](double u) { return referencePoint(clamped, u); }, 0, 1},
        {"unclamped cubic", unclamped, [&](double u) { return referencePoint(unclamped, u); }, 3, 5},
        {"rational circle", circle, [](double t) { return QPointF(140 + 20 * std::cos(t), 30 + 20 * std::sin(t)); },
         0, 2 * std::numbers::pi},
        {"fit points on a half circle", halfCircle, onHalfCircle, 0, std::numbers::pi},
    };
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("4");
    constexpr std::uint32_t White = 0xFFFFFF, Black = 0;
    for (const PictureCase &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const BmpPicture pic = ConvertToBmp(folder, EntitiesDxf(splineEntity(c.curve)), settings);
        ASSERT_EQ(pic.width, 699);
        ASSERT_EQ(pic.height, 440);
        std::vector<QPointF> curve; // in pixels
        constexpr int Samples = 4000;
        for (int i = 0; i <= Samples; ++i)
            curve.push_back(toPixels(c.at(i < Samples ? c.from + (c.to - c.from) * i / Samples : std::nextafter(c.to, c.from))));
        // Every lit pixel lies on the curve: its centre within a pixel of it.
        std::size_t lit = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const std::uint32_t colour = pic.at(x, y);
                ASSERT_TRUE(colour == White || colour == Black) << x << ", " << y;
                if (colour == Black)
                    continue;
                ++lit;
                EXPECT_LE(distanceToPolyline(QPointF(x + 0.5, y + 0.5), curve), 1.0) << "stray pixel " << x << ", " << y;
            }
        // And the whole curve is drawn: each of its points has a lit pixel next to the one it falls in.
        for (const QPointF &p : curve) {
            const int px = int(std::floor(p.x())), py = int(std::floor(p.y()));
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || pic.at(px + dx, py + dy) == White;
            EXPECT_TRUE(near) << "gap at " << p.x() << ", " << p.y();
        }
        EXPECT_GT(lit, 100u);
    }
}

// A SPLINE as a CAD program writes it, after its subclass marker: a rational quarter circle.
const std::pair<int, const char *> QuarterCirclePairs[] = {
    {210, "0.0"}, {220, "0.0"}, {230, "1.0"}, {70, "12"}, {71, "2"}, {72, "6"}, {73, "3"}, {74, "0"},
    {42, "0.0000001"}, {43, "0.0000001"}, {40, "0.0"}, {40, "0.0"}, {40, "0.0"}, {40, "1.0"}, {40, "1.0"},
    {40, "1.0"}, {41, "1.0"}, {10, "1.0"}, {20, "0.0"}, {30, "0.0"}, {41, "0.7071067811865476"}, {10, "1.0"},
    {20, "1.0"}, {30, "0.0"}, {41, "1.0"}, {10, "0.0"}, {20, "1.0"}, {30, "0.0"},
};

TEST(SplineEntity, TakesItsOwnCodes)
{
    SplineEntity spline;
    for (const auto &[code, value] : QuarterCirclePairs)
        EXPECT_EQ(spline.take({code, value}), code < 210) << code;
    EXPECT_EQ(spline.curve.degree, 2);
    EXPECT_FALSE(spline.curve.closed);
    EXPECT_FALSE(spline.curve.periodic);
    EXPECT_EQ(spline.curve.knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(spline.curve.weights, (std::vector<double>{1, 0.7071067811865476, 1}));
    EXPECT_EQ(spline.curve.controlPoints, (std::vector<QPointF>{{1, 0}, {1, 1}, {0, 1}}));
    for (const QPointF &p : FlattenSpline(spline.curve, Tolerance))
        EXPECT_NEAR(std::hypot(p.x(), p.y()), 1, 1e-12);
}

TEST(SplineEntity, TakesFitPointsTangentsAndFlags)
{
    SplineEntity spline;
    const std::pair<int, const char *> pairs[] = {
        {70, "11"}, {71, "3"}, {74, "2"}, {44, "1e-10"}, {12, "0"}, {22, "1"}, {32, "0"}, {13, "1"}, {23, "0"},
        {11, "0"},  {21, "0"}, {31, "0"},  {11, "5"},     {21, "5.5"}, {31, "0"},
    };
    for (const auto &[code, value] : pairs)
        EXPECT_TRUE(spline.take({code, value})) << code;
    EXPECT_TRUE(spline.curve.closed);
    EXPECT_TRUE(spline.curve.periodic);
    EXPECT_EQ(spline.curve.fitPoints, (std::vector<QPointF>{{0, 0}, {5, 5.5}}));
    EXPECT_EQ(spline.curve.startTangent, QPointF(0, 1));
    EXPECT_EQ(spline.curve.endTangent, QPointF(1, 0));
    EXPECT_TRUE(spline.curve.controlPoints.empty());
}

TEST(SplineEntity, LeavesOtherCodesAndRefusesTextForNumbers)
{
    SplineEntity spline;
    for (int code : {0, 5, 8, 62, 100, 210, 330, 370, 420, 1001})
        EXPECT_FALSE(spline.take({code, "1"})) << code;
    EXPECT_TRUE(spline.take({20, "3"})); // a y before any x is taken, and dropped
    EXPECT_TRUE(spline.curve.controlPoints.empty());
    EXPECT_TRUE(spline.take({40, ""})); // an empty value counts as 0, as everywhere
    EXPECT_EQ(spline.curve.knots, std::vector<double>{0});
    for (int code : {40, 71, 10, 42})
        try {
            spline.take({code, "abc"});
            ADD_FAILURE() << code;
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.kind(), ConversionError::Kind::TypeMismatch);
            EXPECT_EQ(e.cause(), QStringLiteral("type mismatch: expected a number, found \"abc\""));
        }
    EXPECT_THROW(spline.take({71, "1e12"}), ConversionError); // a degree beyond 32 bits
}
} // namespace
