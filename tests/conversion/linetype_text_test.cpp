// Texts that a linetype's pattern carries: each is drawn where the pattern places the end of its element, in
// its style, turned along the piece. Every case is checked against TEXT entities standing where the texts
// should, at multiplier 1, whose glyphs are drawn through the same layout and fonts.
#include "convert_helper.h"
#include "font_library.h"
#include "text_layout.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {
QByteArray linetype(const char *name, const QByteArray &elements)
{
    return QByteArray("0\nLTYPE\n2\n") + name + "\n70\n0\n3\n\n72\n65\n" + elements;
}

// The gas line's elements: a dash of 20, a gap of 10 whose end holds a text, a gap of 10.
QByteArray gasElements(int flags, const char *style, double scale, double rotation, const char *text = "GAS")
{
    return "73\n3\n40\n40\n49\n20\n74\n0\n49\n-10\n74\n" + QByteArray::number(flags) + "\n75\n0\n340\n" + style +
           "\n46\n" + QByteArray::number(scale) + "\n50\n" + QByteArray::number(rotation) +
           "\n44\n-3\n45\n-2\n9\n" + text + "\n49\n-10\n74\n0\n";
}

// Styles: STANDARD one and a half times wide, NARROW (handle 2A) half as wide, FIXED (2B) as narrow with a
// fixed height of 3.
const QByteArray Styles = "0\nTABLE\n2\nSTYLE\n"
                          "0\nSTYLE\n5\n11\n2\nSTANDARD\n70\n0\n40\n0\n41\n1.5\n3\ntxt\n"
                          "0\nSTYLE\n5\n2A\n2\nNARROW\n70\n0\n40\n0\n41\n0.5\n3\ntxt\n"
                          "0\nSTYLE\n5\n2B\n2\nFIXED\n70\n0\n40\n3\n41\n0.5\n3\ntxt\n"
                          "0\nENDTAB\n";

const QByteArray Linetypes =
    "0\nTABLE\n2\nLTYPE\n" + linetype("GAS", gasElements(2, "2A", 4, 0)) +
    linetype("GASTURNED", gasElements(2, "2A", 4, 90)) +
    // The rotation from the x axis, whatever the line's direction.
    linetype("GASFIXED", gasElements(3, "2A", 4, 30)) + linetype("GASUPRIGHT", gasElements(10, "2A", 4, 0)) +
    // A handle that names no style: STANDARD.
    linetype("GASNOSTYLE", gasElements(2, "FFFF", 4, 0)) +
    // A style of fixed height: its height times the scale.
    linetype("GASFIXEDHEIGHT", gasElements(2, "2B", 2, 0)) +
    // A shape in the gap: nothing drawn, its length kept.
    linetype("SHAPED", "73\n3\n49\n20\n74\n0\n49\n-10\n74\n4\n75\n130\n340\n2A\n46\n4\n50\n0\n44\n0\n45\n0\n"
                       "49\n-10\n74\n0\n") +
    linetype("PLAIN", "73\n2\n49\n20\n74\n0\n49\n-20\n74\n0\n") + "0\nENDTAB\n";

QByteArray drawing(const QByteArray &entities, double ltscale = 1)
{
    return "0\nSECTION\n2\nHEADER\n9\n$LTSCALE\n40\n" + QByteArray::number(ltscale) + "\n0\nENDSEC\n" +
           "0\nSECTION\n2\nTABLES\n" + Styles + Linetypes + "0\nENDSEC\n" + EntitiesDxf(entities);
}

QByteArray number(double value) { return QByteArray::number(value, 'g', 17); }

QByteArray line(const char *linetypeName, double x1, double y1, double x2, double y2, const QByteArray &codes = {})
{
    return QByteArray("0\nLINE\n8\n0\n6\n") + linetypeName + "\n" + codes + "10\n" + number(x1) + "\n20\n" +
           number(y1) + "\n11\n" + number(x2) + "\n21\n" + number(y2) + "\n";
}

// A TEXT where a linetype's text should stand.
QByteArray text(double x, double y, double height, double rotation, const char *style = "NARROW")
{
    return QByteArray("0\nTEXT\n8\n0\n7\n") + style + "\n10\n" + number(x) + "\n20\n" + number(y) + "\n40\n" +
           number(height) + "\n50\n" + number(rotation) + "\n1\nGAS\n";
}

// TEXTs at x0 + step j (y0 + rise j), j = 0 .. count - 1.
QByteArray texts(int count, double x0, double step, double y0, double rise, double height, double rotation,
                 const char *style = "NARROW")
{
    QByteArray out;
    for (int j = 0; j < count; ++j)
        out += text(x0 + step * j, y0 + rise * j, height, rotation, style);
    return out;
}

std::vector<RecordingCanvas::Call> polylines(const Converted &c)
{
    std::vector<RecordingCanvas::Call> out;
    for (const RecordingCanvas::Call &call : c.canvas.drawing())
        if (call.op == QLatin1String("polyline"))
            out.push_back(call);
    return out;
}

// Twips: the linetype's texts are placed from the piece on the canvas, the TEXTs from their drawing units.
constexpr float Tolerance = 0.05f;

void expectSameStrokes(const std::vector<RecordingCanvas::Call> &got, const std::vector<RecordingCanvas::Call> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].args.size(), want[i].args.size()) << "stroke " << i;
        for (std::size_t k = 0; k < got[i].args.size(); ++k)
            ASSERT_NEAR(got[i].args[k], want[i].args[k], Tolerance) << "stroke " << i << ": " << got[i] << " " << want[i];
    }
}

struct AlongCase
{
    const char *name;
    QByteArray piece; // an entity drawn in a linetype that carries a text
    QByteArray want;  // TEXTs where its texts stand; none: nothing but the pattern's own pieces
    double ltscale = 1;
};

class TextAlongPieces : public testing::TestWithParam<AlongCase>
{
};

TEST_P(TextAlongPieces, StandsWhereThePatternPlacesItsElement)
{
    const AlongCase &c = GetParam();
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    const Converted got = ConvertDxf(folder, drawing(c.piece, c.ltscale), settings);
    ASSERT_FALSE(got.error);
    const Converted want = ConvertDxf(folder, drawing(c.want), settings);
    ASSERT_FALSE(want.error);
    const auto wanted = polylines(want);
    const auto all = polylines(got);
    // A curve's own dashes are polylines too, drawn ahead of its texts.
    ASSERT_GE(all.size(), wanted.size());
    expectSameStrokes(std::vector<RecordingCanvas::Call>(all.end() - qsizetype(wanted.size()), all.end()), wanted);
    if (c.want.isEmpty())
        EXPECT_TRUE(all.empty());
}

// A line from (10, 100) to (250, 100), 240 long, holds six gas patterns with end dashes of 10: pattern j starts
// at -10 + 40 j along it, and its text's element ends at 20 + 40 j. The text stands 3 back along the line and
// 2 to its right, 4 high.
const double Pi = std::numbers::pi;

QByteArray aroundCircle()
{
    // Radius 50 at (200, 200): 314.16 around holds seven patterns, each stretched to 44.88; the text's element
    // ends 30 of them into each, and it is turned a quarter turn further than the radius there.
    const double r = 50, stretch = 2 * Pi * r / 280;
    QByteArray out;
    for (int j = 0; j < 7; ++j) {
        const double a = (30 + 40 * j) * stretch / r;
        const double x = 200 + r * std::cos(a) + 3 * std::sin(a) + 2 * std::cos(a);
        const double y = 200 + r * std::sin(a) - 3 * std::cos(a) + 2 * std::sin(a);
        out += text(x, y, 4, a * 180 / Pi + 90);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Linetypes, TextAlongPieces,
    testing::Values(
        AlongCase{"line", line("GAS", 10, 100, 250, 100), texts(6, 27, 40, 98, 0, 4, 0)},
        // Upward: turned a quarter, its right side to the right of the line, x + 2.
        AlongCase{"lineUpward", line("GAS", 300, 10, 300, 250), texts(6, 302, 0, 27, 40, 4, 90)},
        // Drawn from its other end: the texts read from right to left, upside down.
        AlongCase{"lineBackwards", line("GAS", 250, 100, 10, 100), texts(6, 233, -40, 102, 0, 4, 180)},
        // The entity's own scale halves the pattern, the offsets and the height: twelve patterns.
        AlongCase{"lineEntityScale", line("GAS", 10, 100, 250, 100, "48\n0.5\n"), texts(12, 18.5, 20, 99, 0, 2, 0)},
        AlongCase{"lineDrawingScale", line("GAS", 10, 100, 250, 100), texts(12, 18.5, 20, 99, 0, 2, 0), 0.5},
        AlongCase{"relativeRotation", line("GASTURNED", 10, 100, 250, 100), texts(6, 27, 40, 98, 0, 4, 90)},
        AlongCase{"absoluteRotation", line("GASFIXED", 300, 10, 300, 250), texts(6, 302, 0, 27, 40, 4, 30)},
        AlongCase{"styleHandleNamesNothing", line("GASNOSTYLE", 10, 100, 250, 100),
                  texts(6, 27, 40, 98, 0, 4, 0, "STANDARD")},
        AlongCase{"styleOfFixedHeight", line("GASFIXEDHEIGHT", 10, 100, 250, 100), texts(6, 27, 40, 98, 0, 6, 0)},
        AlongCase{"shapeDrawsNothing", line("SHAPED", 10, 100, 250, 100), {}},
        // 1.6 pixels of pattern: drawn continuous, without texts.
        AlongCase{"patternTooFine", line("GAS", 10, 100, 250, 100, "48\n0.04\n"), {}},
        // Each segment on its own, as a line: three patterns in each 120.
        AlongCase{"polylineSegments",
                  "0\nLWPOLYLINE\n8\n0\n6\nGAS\n90\n3\n70\n0\n10\n10\n20\n100\n10\n130\n20\n100\n10\n130\n20\n220\n",
                  texts(3, 27, 40, 98, 0, 4, 0) + texts(3, 132, 0, 117, 40, 4, 90)},
        // Running on from the first vertex: the element ends 30 + 40 j along the whole.
        AlongCase{"polylineRunsOn",
                  "0\nLWPOLYLINE\n8\n0\n6\nGAS\n90\n3\n70\n128\n10\n10\n20\n100\n10\n130\n20\n100\n10\n130\n20\n220\n",
                  texts(3, 37, 40, 98, 0, 4, 0) + texts(3, 132, 0, 127, 40, 4, 90)},
        // A straight cubic with even control points: the line's texts, along a path.
        AlongCase{"spline",
                  "0\nSPLINE\n8\n0\n6\nGAS\n70\n8\n71\n3\n72\n8\n73\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
                  "40\n1\n10\n10\n20\n100\n10\n90\n20\n100\n10\n170\n20\n100\n10\n250\n20\n100\n",
                  texts(6, 27, 40, 98, 0, 4, 0)},
        AlongCase{"circle", "0\nCIRCLE\n8\n0\n6\nGAS\n10\n200\n20\n200\n40\n50\n", aroundCircle()}),
    [](const testing::TestParamInfo<AlongCase> &info) { return info.param.name; });

TEST(LinetypeText, UprightTextTurnsAboutItsMiddleWhereItWouldReadUpsideDown)
{
    // Backwards, each text would stand upside down from (233 - 40 j, 102); turned about the middle of its box,
    // it reads from left to right and covers the same place.
    SingleLineText gas;
    gas.value = "GAS";
    gas.height = 4;
    TextStyle narrow;
    narrow.widthFactor = 0.5;
    narrow.fontFile = "txt";
    FontLibrary fonts;
    const QPointF middle = LayoutText(gas, narrow, fonts).bounds().center();
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    const Converted got = ConvertDxf(folder, drawing(line("GASUPRIGHT", 250, 100, 10, 100)), settings);
    ASSERT_FALSE(got.error);
    const Converted want = ConvertDxf(
        folder, drawing(texts(6, 233 - 2 * middle.x(), -40, 102 - 2 * middle.y(), 0, 4, 0)), settings);
    expectSameStrokes(polylines(got), polylines(want));
    // Forwards it reads well as it stands.
    const Converted forwards = ConvertDxf(folder, drawing(line("GASUPRIGHT", 10, 100, 250, 100)), settings);
    const Converted plain = ConvertDxf(folder, drawing(line("GAS", 10, 100, 250, 100)), settings);
    expectSameStrokes(polylines(forwards), polylines(plain));
}

TEST(LinetypeText, DashesAreThoseOfThePatternWithoutIt)
{
    // Text and shape elements keep their lengths: the dashes are PLAIN's, a dash of 20 and a gap of 20.
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    auto lines = [&](const char *name) {
        const Converted c = ConvertDxf(folder, drawing(line(name, 10, 100, 250, 100)), settings);
        std::vector<RecordingCanvas::Call> out;
        for (const RecordingCanvas::Call &call : c.canvas.drawing())
            if (call.op == QLatin1String("line"))
                out.push_back(call);
        return out;
    };
    const auto plain = lines("PLAIN");
    // End dashes of 10 at both ends, five whole dashes between: 10-20, 40-60, ... 200-220, 240-250 on the canvas.
    ASSERT_EQ(plain.size(), 7u);
    EXPECT_EQ(plain.front(), Rec("line", {150, 5105, 300, 5105}));
    EXPECT_EQ(plain[1], Rec("line", {600, 5105, 900, 5105}));
    EXPECT_EQ(plain.back(), Rec("line", {3600, 5105, 3750, 5105}));
    EXPECT_EQ(lines("GAS"), plain);
    EXPECT_EQ(lines("SHAPED"), plain);
}

TEST(LinetypeText, LinetypesOffDrawNoText)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    settings.linetypes = false;
    const Converted c = ConvertDxf(folder, drawing(line("GAS", 10, 100, 250, 100)), settings);
    ASSERT_FALSE(c.error);
    EXPECT_EQ(c.canvas.drawing(), std::vector<RecordingCanvas::Call>{Rec("line", {150, 5105, 3750, 5105})});
}
} // namespace
