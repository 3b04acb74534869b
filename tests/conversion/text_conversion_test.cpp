#include "convert_helper.h"
#include "gui_application.h"
#include "handler_run.h"
#include "picture_file.h"
#include "raster_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {
QByteArray section(const char *name, const QByteArray &body)
{
    return QByteArray("0\nSECTION\n2\n") + name + "\n" + body + "0\nENDSEC\n";
}

// A drawing of the sections given (empty ones left out), then EOF.
QByteArray drawing(const QByteArray &entities, const QByteArray &tables = {}, const QByteArray &blocks = {},
                   const QByteArray &header = {})
{
    QByteArray dxf;
    if (!header.isEmpty())
        dxf += section("HEADER", header);
    if (!tables.isEmpty())
        dxf += section("TABLES", tables);
    if (!blocks.isEmpty())
        dxf += section("BLOCKS", blocks);
    return dxf + section("ENTITIES", entities) + "0\nEOF\n";
}

QByteArray table(const char *name, const QByteArray &records)
{
    return QByteArray("0\nTABLE\n2\n") + name + "\n" + records + "0\nENDTAB\n";
}

QByteArray block(const char *name, const QByteArray &entities)
{
    return QByteArray("0\nBLOCK\n8\n0\n2\n") + name + "\n70\n0\n10\n0\n20\n0\n" + entities + "0\nENDBLK\n";
}

// The simplex letters "HI" at height 2.1: one font unit is 0.1. The H's stems stand 4 and 18 units from
// its pen, the I's 4 units from its own, 22 units on; the pen ends 30 units on.
const QByteArray HI = "1\nHI\n40\n2.1\n";

// A MULTILEADER without leader lines whose context data places a content of height 2.1 at (10, 20)
// running along x, with `content`'s codes; the 10 and 40 of a leader after it are no text's.
QByteArray leaderText(const QByteArray &content)
{
    return "0\nMULTILEADER\n8\n0\n100\nAcDbMLeader\n300\nCONTEXT_DATA{\n40\n1\n10\n0\n20\n0\n41\n2.1\n140\n4\n" +
           content + "12\n10\n22\n20\n13\n1\n23\n0\n42\n0\n43\n0\n302\nLEADER{\n10\n10\n20\n20\n40\n9\n303\n}\n"
                     "301\n}\n";
}

struct Box
{
    double left, bottom, right, top; // drawing units, y up
};

struct ExtentCase
{
    const char *name;
    QByteArray dxf;
    Box box;
    double tolerance = 1e-9; // drawing units
};

// Each case's drawing converted at 10 pixels (150 twips) a unit: what the text reaches, from the state.
TEST(TextConversion, ExtentsFollowStringsStylesAndAlignments)
{
    EnsureGuiApplication();
    const QByteArray styles = table("STYLE", "0\nSTYLE\n2\nWide\n70\n0\n40\n0\n41\n2\n3\ntxt\n"
                                             "0\nSTYLE\n2\nTall\n70\n0\n40\n4.2\n41\n1\n3\nromans.shx\n"
                                             "0\nSTYLE\n2\nSans\n70\n0\n40\n0\n41\n1\n3\narial.ttf\n"
                                             "0\nSTYLE\n2\nFamily\n70\n0\n40\n0\n41\n1\n3\n\n"
                                             "1001\nACAD\n1000\nArial\n1071\n0\n");
    const QByteArray narrowStandard = table("STYLE", "0\nSTYLE\n2\nSTANDARD\n70\n0\n40\n0\n41\n0.5\n3\ntxt\n");
    // Liberation Sans, the Arial of the same metrics: the H's ink from 168 to 1312 of its cap height 1409.
    const double sansLeft = 2.1 * 168 / 1409, sansRight = 2.1 * 1312 / 1409;
    const ExtentCase cases[] = {
        {"left on the baseline", drawing("0\nTEXT\n8\n0\n10\n10\n20\n20\n" + HI), {10.4, 20, 12.6, 22.1}},
        {"centred on the second point",
         drawing("0\nTEXT\n8\n0\n10\n0\n20\n0\n" + HI + "72\n1\n11\n30\n21\n40\n"), {28.9, 40, 31.1, 42.1}},
        {"right on the second point",
         drawing("0\nTEXT\n8\n0\n10\n0\n20\n0\n" + HI + "72\n2\n11\n30\n21\n40\n"), {27.4, 40, 29.6, 42.1}},
        {"turned a quarter", drawing("0\nTEXT\n8\n0\n10\n10\n20\n20\n" + HI + "50\n90\n"), {7.9, 20.4, 10, 22.6}},
        {"style named in another case, its width factor",
         drawing("0\nTEXT\n8\n0\n7\nWIDE\n10\n10\n20\n20\n" + HI, styles), {10.8, 20, 15.2, 22.1}},
        {"style's fixed height",
         drawing("0\nTEXT\n8\n0\n7\ntall\n10\n10\n20\n20\n1\nHI\n", styles), {10.8, 20, 15.2, 24.2}},
        {"unknown style reads as STANDARD",
         drawing("0\nTEXT\n8\n0\n7\nnone\n10\n10\n20\n20\n" + HI, narrowStandard), {10.2, 20, 11.3, 22.1}},
        {"no style is STANDARD", drawing("0\nTEXT\n8\n0\n10\n10\n20\n20\n" + HI, narrowStandard),
         {10.2, 20, 11.3, 22.1}},
        {"TrueType style", drawing("0\nTEXT\n8\n0\n7\nSans\n10\n10\n20\n20\n1\nH\n40\n2.1\n", styles),
         {10 + sansLeft, 20, 10 + sansRight, 22.1}, 1e-3},
        {"TrueType family from the style's extended data",
         drawing("0\nTEXT\n8\n0\n7\nFamily\n10\n10\n20\n20\n1\nH\n40\n2.1\n", styles),
         {10 + sansLeft, 20, 10 + sansRight, 22.1}, 1e-3},
        {"seen from below, mirrored", drawing("0\nTEXT\n8\n0\n10\n10\n20\n20\n" + HI + "210\n0\n220\n0\n230\n-1\n"),
         {-12.6, 20, -10.4, 22.1}},
        {"MTEXT hangs from its insertion point", drawing("0\nMTEXT\n8\n0\n10\n10\n20\n20\n" + HI + "71\n1\n"),
         {10.4, 17.9, 12.6, 20}},
        {"MTEXT in a style", drawing("0\nMTEXT\n8\n0\n7\nWide\n10\n10\n20\n20\n" + HI, styles),
         {10.8, 17.9, 15.2, 20}},
        {"MTEXT bottom right", drawing("0\nMTEXT\n8\n0\n10\n10\n20\n20\n" + HI + "71\n9\n"), {7.4, 20, 9.6, 22.1}},
        {"definition outside a block shows its tag",
         drawing("0\nATTDEF\n8\n0\n10\n10\n20\n20\n1\nvalue\n40\n2.1\n2\nHI\n3\nPrompt\n70\n0\n"),
         {10.4, 20, 12.6, 22.1}},
        {"definition flagged invisible shows its tag too",
         drawing("0\nATTDEF\n8\n0\n10\n10\n20\n20\n1\nvalue\n40\n2.1\n2\nHI\n3\nPrompt\n70\n1\n"),
         {10.4, 20, 12.6, 22.1}},
        {"definition turned and aligned as TEXT",
         drawing("0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n2.1\n2\nHI\n50\n90\n72\n2\n11\n10\n21\n20\n"),
         {7.9, 17.4, 10, 19.6}},
        {"multileader text hangs from its location as MTEXT",
         drawing(leaderText("290\n1\n304\nHI\n171\n1\n")), {10.4, 17.9, 12.6, 20}},
        {"multileader text at the bottom right, in the style its handle names",
         drawing(leaderText("290\n1\n304\nHI\n171\n9\n340\nab\n"),
                 table("STYLE", "0\nSTYLE\n5\nAB\n2\nWide\n70\n0\n40\n0\n41\n2\n3\ntxt\n")),
         {4.8, 20, 9.2, 22.1}},
        {"attribute after its reference; the definition in the block undrawn",
         drawing("0\nINSERT\n8\n0\n2\nB\n66\n1\n10\n0\n20\n0\n0\nATTRIB\n8\n0\n10\n10\n20\n20\n" + HI +
                     "2\nTAG\n70\n0\n0\nSEQEND\n8\n0\n",
                 {}, block("B", "0\nATTDEF\n8\n0\n10\n50\n20\n50\n1\nXX\n40\n2.1\n2\nTAG\n3\nPrompt\n70\n0\n")),
         {10.4, 20, 12.6, 22.1}},
        {"attribute of a reference inside a block, placed by the outer reference",
         drawing("0\nINSERT\n8\n0\n2\nOUTER\n10\n100\n20\n0\n41\n2\n42\n2\n",
                 {},
                 block("B", "") + block("OUTER", "0\nINSERT\n8\n0\n2\nB\n66\n1\n10\n0\n20\n0\n0\nATTRIB\n8\n0\n"
                                                 "10\n10\n20\n20\n" +
                                                     HI + "2\nTAG\n70\n0\n0\nSEQEND\n8\n0\n")),
         {120.8, 40, 125.2, 44.2}, 1e-9},
    };
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("10");
    for (const ExtentCase &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const Converted conversion = ConvertDxf(folder, c.dxf, settings);
        ASSERT_FALSE(conversion.error) << conversion.error->message().toStdString();
        const DrawingExtent &e = conversion.state.Extent;
        const double twips = 150, tolerance = c.tolerance * twips + 1e-6;
        EXPECT_NEAR(e.minX, c.box.left * twips, tolerance) << "left";
        EXPECT_NEAR(e.minY, c.box.bottom * twips, tolerance) << "bottom";
        EXPECT_NEAR(e.maxX, c.box.right * twips, tolerance) << "right";
        EXPECT_NEAR(e.maxY, c.box.top * twips, tolerance) << "top";
    }
}

TEST(TextConversion, HiddenTextIsNeitherMeasuredNorDrawn)
{
    const QByteArray frozen = table("LAYER", "0\nLAYER\n2\nF\n70\n1\n62\n7\n");
    const QByteArray cases[] = {
        drawing("0\nTEXT\n8\nF\n10\n10\n20\n20\n" + HI, frozen),
        drawing("0\nTEXT\n8\n0\n60\n1\n10\n10\n20\n20\n" + HI),
        drawing("0\nINSERT\n8\n0\n2\nB\n66\n1\n0\nATTRIB\n8\n0\n10\n10\n20\n20\n" + HI + "2\nT\n70\n1\n0\nSEQEND\n",
                {}, block("B", "")),
        drawing("0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n0\n", {},
                block("B", "0\nATTDEF\n8\n0\n10\n10\n20\n20\n" + HI + "2\nTAG\n3\nPrompt\n70\n0\n")),
        drawing("0\nTEXT\n8\n0\n10\n10\n20\n20\n1\nHI\n40\n0\n"),
    };
    for (const QByteArray &dxf : cases) {
        SCOPED_TRACE(dxf.toStdString());
        TestFolder folder;
        const Converted c = ConvertDxf(folder, dxf);
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        EXPECT_TRUE(c.state.Extent.empty());
        EXPECT_TRUE(c.canvas.drawing().empty());
    }
}

TEST(TextConversion, InsideAReferenceEachGlyphCountsAgainstTheBudget)
{
    // The reader counts the entity itself; its glyphs with ink cost the rest, so that a vast array of a long
    // text ends as soon as one of as many lines would.
    EnsureGuiApplication();
    const struct
    {
        const char *name;
        EntityHandler handler;
        QByteArray lines;
        bool insideReference;
        qint64 cost;
    } cases[] = {
        {"Text", DoText, "1\nHELLO\n40\n1\n", true, 4},
        {"TextAtTheTopLevel", DoText, "1\nHELLO\n40\n1\n", false, 0},
        {"SpacesHaveNoInk", DoText, "1\nA B\n40\n1\n", true, 1},
        {"NothingToDraw", DoText, "1\n\n40\n1\n", true, 0},
        {"MultilineText", DoMText, "1\nAB\\PCD\n40\n1\n", true, 3},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const HandlerRun run(k.handler, k.lines, "1", -std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), k.insideReference);
        EXPECT_EQ(run.drawnThroughReferences, k.cost);
    }
}

TEST(TextConversion, StrokesAndFillsLandOnTheCanvas)
{
    EnsureGuiApplication();
    TestFolder folder;
    // At multiplier 1 a font unit of height 21 is one drawing unit, 15 twips; the canvas is 6605 twips high.
    // The simplex I is one stroke from the top of its stem down, 4 units right of its pen.
    const Converted simplex = ConvertDxf(folder, drawing("0\nTEXT\n8\n0\n10\n10\n20\n20\n1\nI\n40\n21\n"),
                                         [] {
                                             DrawingSettings s;
                                             s.multiplier = QStringLiteral("1");
                                             return s;
                                         }());
    ASSERT_FALSE(simplex.error);
    const std::vector<RecordingCanvas::Call> expected = {Rec("polyline", {210, 6605 - 615, 210, 6605 - 300})};
    EXPECT_EQ(simplex.canvas.drawing(), expected);

    // A TrueType letter is one filled outline: Liberation Sans's I from 189 to 380 of its cap height 1409.
    const Converted sans = ConvertDxf(
        folder, drawing("0\nTEXT\n8\n0\n7\nS\n10\n10\n20\n20\n1\nI\n40\n1409\n",
                        table("STYLE", "0\nSTYLE\n2\nS\n70\n0\n40\n0\n41\n1\n3\narial.ttf\n")),
        [] {
            DrawingSettings s;
            s.multiplier = QStringLiteral("0.01");
            return s;
        }());
    ASSERT_FALSE(sans.error);
    const std::vector<RecordingCanvas::Call> fills = sans.canvas.drawing();
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(fills[0].op, QStringLiteral("fill"));
    // left, top, right, bottom in twips: 0.15 twips a unit, the canvas 6605 high.
    const std::vector<float> &box = fills[0].args;
    EXPECT_NEAR(box[0], (10 + 189) * 0.15, 0.2);
    EXPECT_NEAR(box[1], 6605 - (20 + 1409) * 0.15, 0.2);
    EXPECT_NEAR(box[2], (10 + 380) * 0.15, 0.2);
    EXPECT_NEAR(box[3], 6605 - 20 * 0.15, 0.2);
}

// The same word in a file of the legacy code page, in UTF-8, and in bytes that are no UTF-8 although the
// version says they should be: all draw "café", and not "cafe".
TEST(TextConversion, TextValuesAreDecodedAsTheHeaderSays)
{
    TestFolder folder;
    auto drawn = [&](const QByteArray &header, const QByteArray &word) {
        const Converted c = ConvertDxf(folder, drawing("0\nTEXT\n8\n0\n10\n1\n20\n1\n40\n2\n1\n" + word + "\n", {}, {},
                                                       header));
        EXPECT_FALSE(c.error);
        return c.canvas.drawing();
    };
    const QByteArray legacy = "9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n";
    const QByteArray unicode = "9\n$ACADVER\n1\nAC1021\n9\n$DWGCODEPAGE\n3\nANSI_1252\n";
    const auto reference = drawn(unicode, "caf\xC3\xA9");
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(drawn(legacy, "caf\xE9"), reference);
    EXPECT_EQ(drawn(unicode, "caf\xE9"), reference);
    EXPECT_EQ(drawn(legacy, "caf\\U+00E9"), reference);
    EXPECT_NE(drawn(unicode, "cafe"), reference);
}

// A word in a real BMP: at 10 pixels a unit, the simplex "HI" of height 10.5 set at (1.05, 1.05) has its
// H's stems in pixel columns 30 and 100 and its I's in column 140, from 10.5 to 115.5 pixels up; the H's
// bar lies 11/21 of the height over the baseline, 65.5 pixels up. Beside it, from 200.5 pixels on, a
// TrueType H, filled: Liberation Sans's stems from 168 to 359 and 1121 to 1312, its bar from 653 to 813 of
// its cap height 1409.
TEST(TextConversion, AWordReadsBackFromAPicture)
{
    EnsureGuiApplication();
    TestFolder folder;
    const QString dxf = folder.write(
        QStringLiteral("word.dxf"),
        drawing("0\nTEXT\n8\n0\n10\n1.05\n20\n1.05\n1\nHI\n40\n10.5\n"
                "0\nTEXT\n8\n0\n7\nS\n10\n20.05\n20\n1.05\n1\nH\n40\n10.5\n",
                table("STYLE", "0\nSTYLE\n2\nS\n70\n0\n40\n0\n41\n1\n3\narial.ttf\n")));
    ConversionState state;
    RasterCanvas canvas;
    HeadlessViewport viewport;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("10");
    PrepareNewDrawing(state, canvas, dxf);
    RenderDrawing(state, settings, canvas, viewport);
    const QString bmp = folder.path(QStringLiteral("word.bmp"));
    SavePicture(canvas.image(), bmp);
    const BmpPicture pic = ReadBmp(bmp);
    ASSERT_GT(pic.width, 0);
    // The row of the pixel that holds the point `up` pixels over the drawing's origin, and back.
    const double top = double(state.CanvasHeight) / 15;
    auto row = [&](double up) { return int(std::floor(top - up)); };
    auto lit = [&](int x, double up) { return pic.at(x, row(up)) == 0xFFFFFF; };

    // The simplex word: every lit pixel left of the TrueType H lies in its box, a pixel to spare.
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < 190; ++x)
            if (pic.at(x, y) == 0xFFFFFF) {
                const double up = top - (y + 0.5);
                EXPECT_TRUE(x >= 29 && x <= 142 && up >= 9 && up <= 117) << x << ", " << y;
            }
    for (int up = 12; up <= 113; ++up) {
        EXPECT_TRUE(lit(30, up) && lit(100, up) && lit(140, up)) << "stems, " << up << " up";
        EXPECT_FALSE(lit(120, up)) << "between the letters, " << up << " up";
    }
    for (int x = 31; x <= 99; ++x)
        EXPECT_TRUE(lit(x, 65.5)) << "the H's bar at " << x;
    EXPECT_FALSE(lit(65, 90) || lit(65, 40)) << "above and below the bar";

    // The TrueType H: its stems and bar are filled, its counters and the sides are not.
    const double unit = 105.0 / 1409, x0 = 200.5, base = 10.5;
    const int leftStem = int(x0 + 263 * unit), rightStem = int(x0 + 1216 * unit), middle = int(x0 + 740 * unit);
    for (double up : {20.0, 60.0, 100.0})
        EXPECT_TRUE(lit(leftStem, up) && lit(rightStem, up)) << "stems, " << up << " up";
    EXPECT_TRUE(lit(middle, base + 733 * unit)) << "the bar";
    EXPECT_FALSE(lit(middle, base + 300 * unit) || lit(middle, base + 1100 * unit)) << "the counters";
    EXPECT_FALSE(lit(int(x0 + 100 * unit), 60) || lit(int(x0 + 1400 * unit), 60)) << "beside the stems";
}
} // namespace
