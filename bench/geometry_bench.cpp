// Times the geometry of splines and hatches on a generated drawing's worth
// of them, without reading or drawing a file: flattening splines, flattening
// hatch boundaries, clipping pattern lines, and (to see what the canvas will
// pay) filling and stroking the results into an image with QPainter, without
// anti-aliasing. Prints the time of each stage and the peak memory.
//
//   vantorel-geometry-bench [--splines N] [--hatches N] [--multiplier S] [--seed S] [--no-paint]

#include "hatch_boundary.h"
#include "hatch_pattern.h"
#include "hatch_shape.h"
#include "spline_curve.h"

#include <QImage>
#include <QPainter>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>

namespace {
// xoshiro256**: the same drawing on every machine and library.
class Random
{
public:
    explicit Random(std::uint64_t seed)
    {
        for (std::uint64_t &s : m_s) { // splitmix64
            seed += 0x9e3779b97f4a7c15;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
            z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
            s = z ^ (z >> 31);
        }
    }
    // A number in [low, high).
    double uniform(double low, double high) { return low + (high - low) * double(next() >> 11) * 0x1.0p-53; }
    // A whole number in [low, high].
    int between(int low, int high) { return low + int(next() % std::uint64_t(high - low + 1)); }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t next()
    {
        const std::uint64_t result = rotl(m_s[1] * 5, 7) * 9, t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }
    std::uint64_t m_s[4];
};

// The drawing's area, drawing units, as the converter's benchmark drawing uses.
constexpr double Width = 2000, Height = 1200;

// Splines as drawings hold them: mostly cubics of a few control points, some rational, some made from
// fit points with end tangents, each some tens of units across.
std::vector<SplineCurve> makeSplines(Random &random, int count)
{
    std::vector<SplineCurve> splines(static_cast<std::size_t>(count));
    for (SplineCurve &s : splines) {
        const QPointF at(random.uniform(50, Width - 50), random.uniform(50, Height - 50));
        const int kind = random.between(0, 9);
        const int points = random.between(4, 12);
        std::vector<QPointF> placed;
        for (int i = 0; i < points; ++i)
            placed.push_back(at + QPointF(i * random.uniform(2, 8), random.uniform(-20, 20)));
        if (kind < 8) {
            s.degree = 3;
            s.controlPoints = placed;
            s.knots.assign(4, 0.0);
            for (int i = 1; i <= points - 4; ++i)
                s.knots.push_back(i);
            s.knots.resize(std::size_t(points) + 4, double(points - 3));
            if (kind >= 6)
                for (int i = 0; i < points; ++i)
                    s.weights.push_back(random.uniform(0.5, 2));
        } else {
            s.fitPoints = placed;
            if (kind == 9) {
                s.startTangent = QPointF(1, 1);
                s.endTangent = QPointF(1, -1);
            }
        }
    }
    return splines;
}

HatchPatternLine familyOf(double angleDegrees, double spacing, std::vector<double> dashes)
{
    const double a = angleDegrees * std::numbers::pi / 180;
    return HatchPatternLine{angleDegrees, QPointF(0, 0), QPointF(-std::sin(a), std::cos(a)) * spacing, std::move(dashes)};
}

// Pattern hatches: a rectangle with a round island (two arc edges) and a bulged island, under a
// 45 degree pattern, half of them crossed by a second family, a third dashed.
std::vector<HatchShape> makeHatches(Random &random, int count)
{
    std::vector<HatchShape> hatches(static_cast<std::size_t>(count));
    for (HatchShape &h : hatches) {
        const double w = random.uniform(20, 100), ht = random.uniform(20, 80);
        const QPointF o(random.uniform(0, Width - w), random.uniform(0, Height - ht));
        HatchPath outer{HatchPath::External | HatchPath::Polyline, {}, {}};
        for (QPointF corner : {QPointF(0, 0), QPointF(w, 0), QPointF(w, ht), QPointF(0, ht)})
            outer.vertices.push_back(HatchVertex{o + corner, 0});
        HatchPath round{HatchPath::Outermost, {}, {}};
        const QPointF c = o + QPointF(w / 4, ht / 2);
        const double r = std::min(w, ht) / 6;
        round.edges.push_back(HatchArcEdge{c, r, 0, 180, true});
        round.edges.push_back(HatchArcEdge{c, r, 180, 360, true});
        HatchPath bulged{HatchPath::Outermost | HatchPath::Polyline, {}, {}};
        bulged.vertices.push_back(HatchVertex{o + QPointF(w * 0.6, ht * 0.3), 0.5});
        bulged.vertices.push_back(HatchVertex{o + QPointF(w * 0.9, ht * 0.3), 0});
        bulged.vertices.push_back(HatchVertex{o + QPointF(w * 0.9, ht * 0.7), -0.3});
        h.paths.push_back(std::move(outer));
        h.paths.push_back(std::move(round));
        h.paths.push_back(std::move(bulged));
        h.style = HatchShape::Normal;
        const int kind = random.between(0, 5);
        const double spacing = random.uniform(0.8, 3);
        h.patternLines.push_back(familyOf(45, spacing, kind < 2 ? std::vector<double>{3, -1} : std::vector<double>{}));
        if (kind >= 3)
            h.patternLines.push_back(familyOf(135, spacing, {}));
    }
    return hatches;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void report(const char *stage, double time, const std::string &what)
{
    std::printf("%-28s %9.3f s   %s   (peak %ld MiB)\n", stage, time, what.c_str(), peakKiB() / 1024);
}

int usage()
{
    std::fprintf(stderr,
                 "usage: vantorel-geometry-bench [--splines N] [--hatches N] [--multiplier S] [--seed S] [--no-paint]\n");
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    int splineCount = 100000, hatchCount = 10000;
    double multiplier = 4;
    std::uint64_t seed = 1;
    bool paint = true;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--splines") && hasValue)
            splineCount = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--hatches") && hasValue)
            hatchCount = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--multiplier") && hasValue)
            multiplier = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && hasValue)
            seed = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--no-paint"))
            paint = false;
        else
            return usage();
    }
    if (splineCount < 0 || hatchCount < 0 || !(multiplier > 0))
        return usage();

    // The tolerance and the cap that the conversion will pass: a quarter pixel, and a piece a pixel.
    const double tolerance = 0.25 / multiplier;
    const std::size_t maxSegments = std::size_t(Width * multiplier) * std::size_t(Height * multiplier);
    const QRectF visible(0, 0, Width, Height);
    std::printf("%d splines, %d pattern hatches, multiplier %g (tolerance %g drawing units)\n", splineCount,
                hatchCount, multiplier, tolerance);

    Random random(seed);
    const std::vector<SplineCurve> splines = makeSplines(random, splineCount);
    const std::vector<HatchShape> hatches = makeHatches(random, hatchCount);
    report("generate", 0, "in memory");

    auto start = std::chrono::steady_clock::now();
    std::vector<std::vector<QPointF>> polylines;
    polylines.reserve(splines.size());
    std::size_t splinePoints = 0;
    for (const SplineCurve &s : splines) {
        polylines.push_back(FlattenSpline(s, tolerance));
        splinePoints += polylines.back().size();
    }
    report("flatten splines", seconds(start), std::to_string(splinePoints) + " points");

    start = std::chrono::steady_clock::now();
    std::vector<std::vector<QPolygonF>> loops;
    loops.reserve(hatches.size());
    std::size_t loopPoints = 0;
    for (const HatchShape &h : hatches) {
        loops.push_back(HatchLoops(h, tolerance));
        for (const QPolygonF &loop : loops.back())
            loopPoints += std::size_t(loop.size());
    }
    report("flatten hatch boundaries", seconds(start), std::to_string(loopPoints) + " points");

    start = std::chrono::steady_clock::now();
    std::vector<std::vector<QLineF>> patterns;
    patterns.reserve(hatches.size());
    std::size_t pieces = 0, solid = 0;
    for (std::size_t i = 0; i < hatches.size(); ++i) {
        std::optional<std::vector<QLineF>> lines = HatchPatternLines(hatches[i].patternLines, loops[i], visible, maxSegments);
        solid += !lines;
        patterns.push_back(lines ? std::move(*lines) : std::vector<QLineF>{});
        pieces += patterns.back().size();
    }
    report("clip pattern lines", seconds(start),
           std::to_string(pieces) + " pieces, " + std::to_string(solid) + " too dense");

    if (paint) {
        // What the canvas will pay: the picture at the multiplier, y up, painted without anti-aliasing.
        QImage image(int(Width * multiplier), int(Height * multiplier), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setTransform(QTransform(multiplier, 0, 0, -multiplier, 0, Height * multiplier));
        painter.setPen(QPen(Qt::white, 0));

        start = std::chrono::steady_clock::now();
        for (const std::vector<QPointF> &line : polylines)
            painter.drawPolyline(line.data(), int(line.size()));
        report("stroke splines", seconds(start), "QPainter, 1-pixel pen");

        start = std::chrono::steady_clock::now();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        for (const std::vector<QPolygonF> &hatchLoops : loops)
            painter.drawPath(HatchBoundary(hatchLoops));
        report("fill boundaries solid", seconds(start), "QPainter, odd-even");

        start = std::chrono::steady_clock::now();
        painter.setPen(QPen(Qt::white, 0));
        for (const std::vector<QLineF> &lines : patterns)
            painter.drawLines(lines.data(), int(lines.size()));
        report("stroke pattern lines", seconds(start), "QPainter, 1-pixel pen");
    }
    return 0;
}
