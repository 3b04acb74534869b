// Linetypes and line weights: dash runs and widths in pixels of a picture read back, and exact calls on the
// recording canvas where the pieces are arcs.
#include "convert_helper.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {
constexpr std::uint32_t White = 0xFFFFFF;

// At multiplier 1 on the default canvas, drawing point (x, y) with whole coordinates lies in pixel
// (x, 440 - y).
int row(int y) { return 440 - y; }

QByteArray linetype(const char *name, const QByteArray &elements)
{
    return QByteArray("0\nLTYPE\n2\n") + name + "\n70\n0\n3\n\n72\n65\n" + elements;
}

// DASHED: a dash of 20, a gap of 10. DOTS: a dot every 5. The layer HIDDEN is drawn DASHED; the layer
// WEIGHTY is 1 mm wide.
const QByteArray Tables = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n" +
                          linetype("CONTINUOUS", "73\n0\n40\n0\n") +
                          linetype("DASHED", "73\n2\n40\n30\n49\n20\n74\n0\n49\n-10\n74\n0\n") +
                          linetype("DOTS", "73\n2\n40\n5\n49\n-5\n74\n0\n49\n0\n74\n0\n") +
                          "0\nENDTAB\n0\nTABLE\n2\nLAYER\n"
                          "0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n370\n-3\n"
                          "0\nLAYER\n2\nHIDDEN\n70\n0\n62\n7\n6\nDASHED\n370\n-3\n"
                          "0\nLAYER\n2\nWEIGHTY\n70\n0\n62\n7\n6\nCONTINUOUS\n370\n100\n"
                          "0\nENDTAB\n0\nENDSEC\n";

QByteArray header(double ltscale, int lwdisplay)
{
    return "0\nSECTION\n2\nHEADER\n9\n$LTSCALE\n40\n" + QByteArray::number(ltscale) + "\n9\n$LWDISPLAY\n290\n" +
           QByteArray::number(lwdisplay) + "\n0\nENDSEC\n";
}

// A block LINK: a line from (0, 0) to (100, 0) in the linetype and line weight of its reference.
const QByteArray Blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nLINK\n70\n0\n10\n0\n20\n0\n"
                          "0\nLINE\n8\n0\n6\nBYBLOCK\n370\n-2\n10\n0\n20\n0\n11\n100\n21\n0\n0\nENDBLK\n0\nENDSEC\n";

QByteArray drawing(const QByteArray &entities, double ltscale = 1, int lwdisplay = 0)
{
    return header(ltscale, lwdisplay) + Tables + Blocks + EntitiesDxf(entities);
}

QByteArray line(double x1, double y1, double x2, double y2, const QByteArray &codes = {})
{
    return "0\nLINE\n8\n0\n" + codes + "10\n" + QByteArray::number(x1) + "\n20\n" + QByteArray::number(y1) +
           "\n11\n" + QByteArray::number(x2) + "\n21\n" + QByteArray::number(y2) + "\n";
}

using Runs = std::vector<std::pair<int, int>>;

// The runs of white pixels along row `y` (or column, when `column`) of the picture.
Runs runs(const BmpPicture &picture, int at, bool column)
{
    Runs out;
    const int n = column ? picture.height : picture.width;
    for (int i = 0; i < n; ++i) {
        const bool ink = (column ? picture.at(at, i) : picture.at(i, at)) == White;
        if (!ink)
            continue;
        if (!out.empty() && out.back().second == i - 1)
            out.back().second = i;
        else
            out.emplace_back(i, i);
    }
    return out;
}

struct DashCase
{
    const char *name;
    QByteArray entities;
    int at;      // the row (or column) through the piece
    bool column; // a column, for upright pieces
    Runs want;   // its runs of ink, first and last pixel
    bool linetypes = true;
};

class DashRuns : public testing::TestWithParam<DashCase>
{
};

TEST_P(DashRuns, InPixels)
{
    const DashCase &c = GetParam();
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    settings.linetypes = c.linetypes;
    const BmpPicture picture = ConvertToBmp(folder, drawing(c.entities), settings);
    ASSERT_GT(picture.width, 0);
    EXPECT_EQ(runs(picture, c.at, c.column), c.want);
}

const QByteArray Dashed = "6\nDASHED\n";

INSTANTIATE_TEST_SUITE_P(
    Linetypes, DashRuns,
    testing::Values(
        // 100 long, three whole patterns: end dashes of 15, the rest centred.
        DashCase{"line", line(10, 100, 110, 100, Dashed), row(100), false, {{10, 25}, {35, 55}, {65, 85}, {95, 110}}},
        DashCase{"lineUpright", line(300, 10, 300, 110, Dashed), 300, true,
                 {{row(110), row(95)}, {row(85), row(65)}, {row(55), row(35)}, {row(25), row(10)}}},
        // Drawn from its other end: the same ends, the same dashes.
        DashCase{"lineBackwards", line(110, 100, 10, 100, Dashed), row(100), false, {{10, 25}, {35, 55}, {65, 85}, {95, 110}}},
        // Shorter than one pattern: continuous.
        DashCase{"lineShort", line(10, 100, 35, 100, Dashed), row(100), false, {{10, 35}}},
        DashCase{"linetypesOff", line(10, 100, 110, 100, Dashed), row(100), false, {{10, 110}}, false},
        // Its own scale halves the pattern: 10 and 5, six patterns and end dashes of 10.
        DashCase{"lineScale", line(10, 100, 110, 100, Dashed + "48\n0.5\n"), row(100), false,
                 {{10, 20}, {25, 35}, {40, 50}, {55, 65}, {70, 80}, {85, 95}, {100, 110}}},
        // A scale that is no number above 0 leaves the pattern as it is.
        DashCase{"lineScaleNegative", line(10, 100, 110, 100, Dashed + "48\n-2\n"), row(100), false,
                 {{10, 25}, {35, 55}, {65, 85}, {95, 110}}},
        // A pattern shorter than 2 pixels draws continuous.
        DashCase{"lineScaleTooFine", line(10, 100, 110, 100, Dashed + "48\n0.06\n"), row(100), false, {{10, 110}}},
        DashCase{"byLayer", line(10, 100, 110, 100, "8\nHIDDEN\n"), row(100), false, {{10, 25}, {35, 55}, {65, 85}, {95, 110}}},
        DashCase{"byLayerNamed", line(10, 100, 110, 100, "8\nhidden\n6\nBYLAYER\n"), row(100), false,
                 {{10, 25}, {35, 55}, {65, 85}, {95, 110}}},
        DashCase{"unknownName", line(10, 100, 110, 100, "6\nNOSUCH\n"), row(100), false, {{10, 110}}},
        DashCase{"continuousRecord", line(10, 100, 110, 100, "8\nHIDDEN\n6\nCONTINUOUS\n"), row(100), false, {{10, 110}}},
        // By block at the top level: continuous.
        DashCase{"byBlockAtTheTop", line(10, 100, 110, 100, "6\nBYBLOCK\n"), row(100), false, {{10, 110}}},
        // By block inside a DASHED reference: the reference's linetype.
        DashCase{"byBlock", "0\nINSERT\n8\n0\n6\nDASHED\n2\nLINK\n10\n10\n20\n100\n", row(100), false,
                 {{10, 25}, {35, 55}, {65, 85}, {95, 110}}},
        // A reference at scale 2 doubles the pattern: 40 and 20 along 200, end dashes of 30.
        DashCase{"byBlockScaled", "0\nINSERT\n8\n0\n6\nDASHED\n2\nLINK\n10\n10\n20\n100\n41\n2\n42\n2\n", row(100),
                 false, {{10, 40}, {60, 100}, {120, 160}, {180, 210}}},
        // Segments of 45 each laid on their own: end dashes of 17.5 on both sides of the corner.
        DashCase{"polylineSegments",
                 "0\nLWPOLYLINE\n8\n0\n6\nDASHED\n90\n3\n70\n0\n10\n10\n20\n100\n10\n55\n20\n100\n10\n55\n20\n145\n",
                 row(100), false, {{10, 27}, {37, 55}}},
        DashCase{"polylineSegmentsUpright",
                 "0\nLWPOLYLINE\n8\n0\n6\nDASHED\n90\n3\n70\n0\n10\n10\n20\n100\n10\n55\n20\n100\n10\n55\n20\n145\n",
                 55, true, {{row(145), 312}, {322, row(100)}}},
        // With linetype generation the pattern runs on from the first vertex: dashes at 0, 30 and 60 along 90.
        DashCase{"polylineRunsOn",
                 "0\nLWPOLYLINE\n8\n0\n6\nDASHED\n90\n3\n70\n128\n10\n10\n20\n100\n10\n55\n20\n100\n10\n55\n20\n145\n",
                 row(100), false, {{10, 30}, {40, 55}}},
        DashCase{"polylineRunsOnUpright",
                 "0\nLWPOLYLINE\n8\n0\n6\nDASHED\n90\n3\n70\n128\n10\n10\n20\n100\n10\n55\n20\n100\n10\n55\n20\n145\n",
                 55, true, {{row(135), row(115)}, {row(105), row(100)}}},
        // A heavy 2D polyline alike.
        DashCase{"heavyPolylineRunsOn",
                 "0\nPOLYLINE\n8\n0\n6\nDASHED\n66\n1\n70\n128\n0\nVERTEX\n8\n0\n10\n10\n20\n100\n0\nVERTEX\n8\n0\n10\n55\n"
                 "20\n100\n0\nVERTEX\n8\n0\n10\n55\n20\n145\n0\nSEQEND\n",
                 row(100), false, {{10, 30}, {40, 55}}},
        // A 3D polyline lays one pattern along the whole, as a line of 100.
        DashCase{"polyline3d",
                 "0\nPOLYLINE\n8\n0\n6\nDASHED\n66\n1\n70\n8\n0\nVERTEX\n8\n0\n70\n32\n10\n10\n20\n100\n0\nVERTEX\n8\n0\n"
                 "70\n32\n10\n60\n20\n100\n0\nVERTEX\n8\n0\n70\n32\n10\n110\n20\n100\n0\nSEQEND\n",
                 row(100), false, {{10, 25}, {35, 55}, {65, 85}, {95, 110}}},
        // A straight spline through three points alike.
        DashCase{"spline",
                 "0\nSPLINE\n8\n0\n6\nDASHED\n100\nAcDbSpline\n70\n8\n71\n1\n72\n5\n73\n3\n40\n0\n40\n0\n40\n0.5\n40\n1\n"
                 "40\n1\n10\n10\n20\n100\n10\n60\n20\n100\n10\n110\n20\n100\n",
                 row(100), false, {{10, 25}, {35, 55}, {65, 85}, {95, 110}}},
        // Dots are single pixels, the ends dashes of one unit.
        DashCase{"dots", line(10, 100, 32, 100, "6\nDOTS\n"), row(100), false,
                 {{10, 11}, {16, 16}, {21, 21}, {26, 26}, {31, 32}}},
        // Hatch lines and texts keep their lines continuous whatever their linetype.
        DashCase{"hatchContinuous",
                 "0\nHATCH\n8\n0\n6\nDASHED\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n2\nUSER\n70\n0\n71\n0\n91\n1\n92\n1\n93\n4\n"
                 "72\n1\n10\n10\n20\n95\n11\n110\n21\n95\n72\n1\n10\n110\n20\n95\n11\n110\n21\n105\n"
                 "72\n1\n10\n110\n20\n105\n11\n10\n21\n105\n72\n1\n10\n10\n20\n105\n11\n10\n21\n95\n97\n0\n"
                 "75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n0\n43\n0\n44\n0\n45\n0\n46\n10\n79\n0\n98\n0\n",
                 row(100), false, {{10, 110}}}),
    [](const testing::TestParamInfo<DashCase> &info) { return std::string(info.param.name); });

// Arcs and circles: their dashes are arcs of the recording canvas, by angle.
std::vector<RecordingCanvas::Call> arcCalls(const Converted &c)
{
    std::vector<RecordingCanvas::Call> arcs;
    for (const RecordingCanvas::Call &call : c.canvas.drawing())
        if (call.op == QLatin1String("arc") || call.op == QLatin1String("circle"))
            arcs.push_back(call);
    return arcs;
}

TEST(LinetypeArcs, CircleSpreadsWholePatternsFromAngleZero)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    // Radius 50: 314.16 around holds 10 patterns, each stretched by 1.0472.
    const Converted c = ConvertDxf(folder, drawing("0\nCIRCLE\n8\n0\n6\nDASHED\n10\n200\n20\n200\n40\n50\n"), settings);
    ASSERT_FALSE(c.error);
    const auto arcs = arcCalls(c);
    ASSERT_EQ(arcs.size(), 10u);
    const double stretch = 2 * std::numbers::pi * 50 / 300;
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        ASSERT_EQ(arcs[i].op, QLatin1String("arc"));
        EXPECT_FLOAT_EQ(arcs[i].args[2], 750); // the radius in twips
        EXPECT_NEAR(arcs[i].args[3], 30 * stretch * double(i) / 50, 1e-5) << i;
        EXPECT_NEAR(arcs[i].args[4], (30 * double(i) + 20) * stretch / 50, 1e-5) << i;
    }
}

TEST(LinetypeArcs, ArcHasADashAtEachEnd)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    // A quarter of radius 50: 78.54 long holds 2 patterns, end dashes of 19.27.
    const Converted c = ConvertDxf(folder,
                                   drawing("0\nARC\n8\n0\n6\nDASHED\n10\n200\n20\n200\n40\n50\n50\n0\n51\n90\n"),
                                   settings);
    ASSERT_FALSE(c.error);
    const auto arcs = arcCalls(c);
    const double length = 25 * std::numbers::pi, end = (length - 60 + 20) / 2;
    const std::vector<std::pair<double, double>> want{{0, end}, {end + 10, end + 30}, {length - end, length}};
    ASSERT_EQ(arcs.size(), want.size());
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        EXPECT_NEAR(arcs[i].args[3], want[i].first / 50, 1e-5) << i;
        EXPECT_NEAR(arcs[i].args[4], want[i].second / 50, 1e-5) << i;
    }
}

TEST(LinetypeArcs, MirroredArcRunsFromItsOwnStart)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    // A block with a dotted quarter arc, referenced mirrored in x: the arc runs from 90 to 180 degrees, its
    // pattern from 180 degrees, its own start, clockwise.
    const QByteArray arcBlock = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nBOW\n70\n0\n10\n0\n20\n0\n"
                                "0\nARC\n8\n0\n6\nDOTS\n10\n0\n20\n0\n40\n50\n50\n0\n51\n90\n0\nENDBLK\n0\nENDSEC\n";
    const Converted c = ConvertDxf(folder,
                                   header(1, 0) + Tables + arcBlock +
                                       EntitiesDxf("0\nINSERT\n8\n0\n2\nBOW\n10\n200\n20\n200\n41\n-1\n42\n1\n"),
                                   settings);
    ASSERT_FALSE(c.error);
    // DOTS along 78.54: 15 patterns, end dashes of 1.77; the first from 180 degrees down.
    // The dots between are single pixels, not arcs.
    const auto arcs = arcCalls(c);
    ASSERT_EQ(arcs.size(), 2u);
    const double end = (25 * std::numbers::pi - 75) / 2;
    EXPECT_NEAR(arcs.front().args[3], std::numbers::pi - end / 50, 1e-5);
    EXPECT_NEAR(arcs.front().args[4], std::numbers::pi, 1e-5);
    EXPECT_NEAR(arcs.back().args[3], std::numbers::pi / 2, 1e-5);
    EXPECT_NEAR(arcs.back().args[4], std::numbers::pi / 2 + end / 50, 1e-5);
}

TEST(LinetypeCurves, ClosedEllipseSpreadsWholePatterns)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    // Radii 60 and 30: about 290.7 around, 9 patterns.
    const Converted c = ConvertDxf(folder,
                                   drawing("0\nELLIPSE\n8\n0\n6\nDASHED\n10\n200\n20\n200\n11\n60\n21\n0\n40\n0.5\n"
                                           "41\n0\n42\n6.283185307179586\n"),
                                   settings);
    ASSERT_FALSE(c.error);
    std::size_t pieces = 0;
    for (const RecordingCanvas::Call &call : c.canvas.drawing())
        pieces += call.op == QLatin1String("polyline");
    EXPECT_EQ(pieces, 9u);
}

// Line weights: the width of a horizontal line at multiplier 4, in rows of the column through its middle.
struct WeightCase
{
    const char *name;
    QByteArray entities;
    DrawingSettings::LineWeights mode;
    int lwdisplay;
    const char *multiplier;
    int rows; // the line's width, pixels
};

class LineWeightWidths : public testing::TestWithParam<WeightCase>
{
};

TEST_P(LineWeightWidths, InPixels)
{
    const WeightCase &c = GetParam();
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QString::fromLatin1(c.multiplier);
    settings.lineWeights = c.mode;
    const BmpPicture picture = ConvertToBmp(folder, drawing(c.entities, 1, c.lwdisplay), settings);
    ASSERT_GT(picture.width, 0);
    const int x = int(std::lround(60 * std::atof(c.multiplier)));
    int width = 0;
    for (const auto &[first, last] : runs(picture, x, true))
        width += last - first + 1;
    EXPECT_EQ(width, c.rows);
}

using Weights = DrawingSettings::LineWeights;
INSTANTIATE_TEST_SUITE_P(
    Cases, LineWeightWidths,
    testing::Values(
        // 0.5 mm at 4 pixels a millimetre: 2 pixels, when the drawing shows line weights or they are on.
        WeightCase{"own", line(10, 20, 110, 20, "370\n50\n"), Weights::On, 0, "4", 2},
        WeightCase{"autoShown", line(10, 20, 110, 20, "370\n50\n"), Weights::Auto, 1, "4", 2},
        WeightCase{"autoHidden", line(10, 20, 110, 20, "370\n50\n"), Weights::Auto, 0, "4", 1},
        WeightCase{"off", line(10, 20, 110, 20, "370\n50\n"), Weights::Off, 1, "4", 1},
        WeightCase{"odd", line(10, 20, 110, 20, "370\n75\n"), Weights::On, 0, "4", 3},
        // The layer's 1 mm; DEFAULT is 0.25 mm, 5 pixels at 20 pixels a millimetre.
        WeightCase{"byLayer", line(10, 20, 110, 20, "8\nWEIGHTY\n"), Weights::On, 0, "4", 4},
        WeightCase{"default", line(10, 20, 110, 20, "370\n-3\n"), Weights::On, 0, "4", 1},
        WeightCase{"defaultLarger", line(10, 20, 110, 20, "370\n-3\n"), Weights::On, 0, "20", 5},
        // The thinnest line is the draw width.
        WeightCase{"thinnest", line(10, 20, 110, 20, "370\n0\n"), Weights::On, 0, "20", 1},
        // By block: the reference's 0.7 mm, 2.8 pixels rounded to 3; at the top level the default.
        WeightCase{"byBlock", "0\nINSERT\n8\n0\n370\n70\n2\nLINK\n10\n10\n20\n20\n", Weights::On, 0, "4", 3},
        WeightCase{"byBlockAtTheTop", line(10, 20, 110, 20, "370\n-2\n"), Weights::On, 0, "20", 5},
        // Beyond the widest line weight, 2.11 mm: 8.44 pixels, 8.
        WeightCase{"huge", line(10, 20, 110, 20, "370\n1000000\n"), Weights::On, 0, "4", 8}),
    [](const testing::TestParamInfo<WeightCase> &info) { return std::string(info.param.name); });

TEST(LineWeights, WideLineHasRoundCapsWithinHalfItsWidth)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("4");
    settings.lineWeights = Weights::On;
    // 3 pixels wide from pixel 40 to 440 on row 360: pixels whose centres lie within 1.5 of the segment.
    const BmpPicture picture = ConvertToBmp(folder, drawing(line(10, 20, 110, 20, "370\n75\n")), settings);
    ASSERT_GT(picture.width, 0);
    int middle = -1;
    for (int r = 0; r < picture.height && middle < 0; ++r)
        if (picture.at(240, r) == White)
            middle = r + 1; // the first of three rows
    ASSERT_GE(middle, 1);
    EXPECT_EQ(runs(picture, middle - 1, false), (Runs{{39, 441}}));
    EXPECT_EQ(runs(picture, middle, false), (Runs{{39, 441}}));
    EXPECT_EQ(runs(picture, middle + 1, false), (Runs{{39, 441}}));
    EXPECT_TRUE(runs(picture, middle + 2, false).empty());
}

TEST(LineWeights, RecordingCanvasTakesTheWeightOnlyWhenItChanges)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("4");
    settings.lineWeights = Weights::On;
    const Converted c = ConvertDxf(folder,
                                   drawing(line(10, 20, 110, 20, "370\n50\n") + line(10, 30, 110, 30, "370\n50\n") +
                                           line(10, 40, 110, 40, "370\n0\n")),
                                   settings);
    ASSERT_FALSE(c.error);
    std::vector<float> weights;
    for (const RecordingCanvas::Call &call : c.canvas.calls())
        if (call.op == QLatin1String("lineWeight"))
            weights.push_back(call.args[0]);
    EXPECT_EQ(weights, (std::vector<float>{2, 0}));
}

TEST(LineWeights, DrawingWithoutThemKeepsItsCalls)
{
    // No linetypes and no line weights shown: the calls are those of a drawing without tables.
    TestFolder folder;
    const QByteArray entities = line(10, 20, 110, 20) + "0\nCIRCLE\n8\n0\n10\n50\n20\n50\n40\n10\n";
    const Converted plain = ConvertDxf(folder, EntitiesDxf(entities));
    const Converted styled = ConvertDxf(folder, drawing(entities));
    ASSERT_FALSE(plain.error);
    ASSERT_FALSE(styled.error);
    EXPECT_EQ(plain.canvas.calls(), styled.canvas.calls());
}
} // namespace
