#include "convert_helper.h"
#include "handler_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {
// A HATCH's codes after its type name, as a CAD program writes them: the square from (0, 0) to (20, 20) as a
// polyline path, and an island, the square from (6, 6) to (14, 14), as four line edges; style outer.
// `pattern` follows the style codes; `plane` is the elevation point and the extrusion.
QByteArray hatchCodes(const char *name, bool solid, const QByteArray &pattern,
                      const char *plane = "10\n0.0\n20\n0.0\n30\n0.0\n210\n0.0\n220\n0.0\n230\n1.0\n")
{
    return QByteArray("5\n2B\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n") + plane + "2\n" + name + "\n70\n" +
           (solid ? "1" : "0") + "\n71\n0\n91\n2\n" +
           "92\n3\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n20\n20\n0\n10\n20\n20\n20\n10\n0\n20\n20\n97\n0\n"
           "92\n16\n93\n4\n"
           "72\n1\n10\n6\n20\n6\n11\n14\n21\n6\n72\n1\n10\n14\n20\n6\n11\n14\n21\n14\n"
           "72\n1\n10\n14\n20\n14\n11\n6\n21\n14\n72\n1\n10\n6\n20\n14\n11\n6\n21\n6\n97\n0\n"
           "75\n1\n76\n1\n" +
           pattern + "98\n0\n";
}

QByteArray hatch(const char *name, bool solid, const QByteArray &pattern)
{
    return "0\nHATCH\n" + hatchCodes(name, solid, pattern);
}

// One family of level lines 4 apart, the first at y = 0.5, then `spacing` for each later one.
QByteArray levelLines(const char *spacing)
{
    return QByteArray("52\n0\n41\n1\n77\n0\n78\n1\n53\n0\n43\n0\n44\n0.5\n45\n0\n46\n") + spacing + "\n79\n0\n";
}

// What each pixel of the 24 x 24 picture should be.
using Mask = std::function<bool(int x, int y)>;

// At multiplier 1 with the picture fitted to the drawing, two pixels all round, drawing point (x, y) lands on
// pixel coordinates (x + 2, 22 - y): the outer square covers pixels 2 to 21, the island 8 to 15, each way.
bool inSquare(int x, int y, int from, int to) { return x >= from && x <= to && y >= from && y <= to; }

// A solid fill lights the pixels whose centres lie inside the region (no centre lies on an edge here).
bool solidFill(int x, int y) { return inSquare(x, y, 2, 21) && !inSquare(x, y, 8, 15); }

// A pattern line lights the pixel row that holds it from column a + 2 to column b + 2 for a piece from
// x = a to x = b, both ends included, as every line is drawn. Lines at y = 0.5, 4.5, ..., 16.5 fall on
// rows 21, 17, 13, 9 and 5; those at 8.5 and 12.5 (rows 13 and 9) are cut by the island from x = 6 to 14.
bool levelPattern(int x, int y)
{
    if (y == 21 || y == 17 || y == 5)
        return x >= 2 && x <= 22;
    if (y == 13 || y == 9)
        return (x >= 2 && x <= 8) || (x >= 16 && x <= 22);
    return false;
}

std::string art(const BmpPicture &pic)
{
    std::string s;
    for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x)
            s += pic.at(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

TEST(HatchPicture, IslandReadsBackPixelByPixel)
{
    struct Case
    {
        const char *name;
        QByteArray dxf;
        Mask expected;
    };
    const Case cases[] = {
        {"solid", hatch("SOLID", true, ""), solidFill},
        {"level lines", hatch("USER", false, levelLines("4")), levelPattern},
        // Lines far closer than a pixel cover the area: drawn as the solid fill, not line by line.
        {"lines too dense to draw", hatch("USER", false, levelLines("1e-7")), solidFill},
    };
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    settings.fit = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const BmpPicture pic = ConvertToBmp(folder, EntitiesDxf(c.dxf), settings);
        ASSERT_EQ(pic.width, 24);
        ASSERT_EQ(pic.height, 24);
        int wrong = 0;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const std::uint32_t expected = c.expected(x, y) ? 0xFFFFFF : 0x000000;
                if (pic.at(x, y) != expected)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << art(pic);
    }
}

// A block holding `entities`, its base at the origin.
QByteArray block(const char *name, const QByteArray &entities)
{
    return QByteArray("0\nBLOCK\n8\n0\n2\n") + name + "\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n3\n" + name + "\n" +
           entities + "0\nENDBLK\n8\n0\n";
}

QByteArray insert(const char *name, const char *x, const char *y, const char *xScale, const char *yScale,
                  const char *rotation)
{
    return QByteArray("0\nINSERT\n8\n0\n2\n") + name + "\n10\n" + x + "\n20\n" + y + "\n30\n0.0\n41\n" + xScale +
           "\n42\n" + yScale + "\n50\n" + rotation + "\n";
}

TEST(HatchConversion, InsideABlockItTurnsScalesAndMirrorsWithIt)
{
    const QByteArray dxf = "0\nSECTION\n2\nBLOCKS\n" + block("LEVEL", hatch("USER", false, levelLines("4"))) +
                           block("FILLED", hatch("SOLID", true, "")) + "0\nENDSEC\n" +
                           EntitiesDxf(insert("LEVEL", "100", "50", "0.5", "0.5", "90") +
                                       insert("FILLED", "200", "50", "-1", "1", "0"));
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    const Converted c = ConvertDxf(folder, dxf, settings);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    ASSERT_EQ(c.state.CanvasHeight, 6605.0f); // the least canvas: y = 6605 - 15 y in twips

    // Halved and turned a quarter about (100, 50): block point (x, y) lands on (100 - y / 2, 50 + x / 2), so the
    // level lines stand upright at x = 99.75, 97.75, ..., 91.75 and run up from y = 50 to 60, the two that
    // the island cuts leaving out 53 to 57.
    std::vector<std::vector<float>> lines;
    std::vector<RecordingCanvas::Call> fills;
    for (const RecordingCanvas::Call &call : c.canvas.drawing()) {
        if (call.op == QLatin1String("line"))
            lines.push_back(call.args);
        else
            fills.push_back(call);
    }
    std::sort(lines.begin(), lines.end());
    const std::vector<std::vector<float>> expectedLines = {
        {1376.25f, 5855, 1376.25f, 5705},                                    // y = 16.5 in the block
        {1406.25f, 5750, 1406.25f, 5705}, {1406.25f, 5855, 1406.25f, 5810}, // 12.5, beside the island
        {1436.25f, 5750, 1436.25f, 5705}, {1436.25f, 5855, 1436.25f, 5810}, // 8.5, beside the island
        {1466.25f, 5855, 1466.25f, 5705},                                    // 4.5
        {1496.25f, 5855, 1496.25f, 5705},                                    // 0.5
    };
    EXPECT_EQ(lines, expectedLines);

    // Mirrored about x = 200: the filled square reaches from x = 180 to 200 and from y = 50 to 70.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills.front(), Rec("fill", {2700, 5555, 3000, 5855}));
}

TEST(HatchConversion, InsideAReferenceEachPatternLineCountsAgainstTheBudget)
{
    // Seven pieces of level lines (two rows cut by the island): the reader counts the hatch, they the rest.
    constexpr double Unset = -std::numeric_limits<double>::infinity();
    const QByteArray level = hatchCodes("USER", false, levelLines("4")) + "0\nLINE\n";
    const HandlerRun inside(DoHatch, level, "1", Unset, Unset, true);
    const auto drawn = inside.canvas.drawing();
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](const auto &call) { return call.op == QLatin1String("line"); }), 7);
    EXPECT_EQ(inside.drawnThroughReferences, 6);
    EXPECT_EQ(HandlerRun(DoHatch, level, "1").drawnThroughReferences, 0) << "at the top level";
    EXPECT_EQ(HandlerRun(DoHatch, hatchCodes("SOLID", true, "") + "0\nLINE\n", "1", Unset, Unset, true).drawnThroughReferences, 0)
        << "a solid fill is one piece";
}

TEST(HatchConversion, ItsBoundaryLiesInItsOwnPlaneAtItsElevation)
{
    struct Case
    {
        const char *name;
        const char *plane;
        std::vector<float> box; // the fill's left, top, right and bottom, twips
    };
    const Case cases[] = {
        // Seen from below, x runs the other way: the square reaches from x = -20 to 0.
        {"turned over", "10\n0.0\n20\n0.0\n30\n0.0\n210\n0.0\n220\n0.0\n230\n-1.0\n", {-300, 6225, 0, 6525}},
        // Tilted about the y axis: the plane's x runs along y, its y along (-0.8, 0, 0.6), and 50 units of
        // elevation along the normal (0.6, 0, 0.8) move it 30 along x: the square reaches from x = 14 to 30.
        {"tilted and lifted", "10\n0.0\n20\n0.0\n30\n50.0\n210\n0.6\n220\n0.0\n230\n0.8\n", {210, 6225, 450, 6525}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HandlerRun run(DoHatch, hatchCodes("SOLID", true, "", c.plane) + "0\nLINE\n", "1");
        EXPECT_EQ(run.rest, QStringLiteral("LINE"));
        const std::vector<RecordingCanvas::Call> calls = run.canvas.drawing();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].op, QStringLiteral("fill"));
        ASSERT_EQ(calls[0].args.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(calls[0].args[i], c.box[i], 0.01) << i;
    }
}
} // namespace
