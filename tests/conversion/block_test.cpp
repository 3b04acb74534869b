/*
 * Builds small DXF texts from group-code lines and checks how block references are drawn: nested
 * and transformed inserts, arrays of copies, layer 0 taking the reference's layer, dimensions and
 * tables drawn through their blocks, table fills, limits on recursion and size, attributes, and a
 * cut-off BLOCKS section. Most tests convert onto a recording canvas and use callsOf to pick out
 * one kind of call, comparing coordinates against CanvasHeight with y turned round. Others render
 * with picture onto a raster canvas, so that two drawings can be compared pixel by pixel.
 */
#include "convert_helper.h"
#include "raster_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// A drawing of a LAYER table, a BLOCKS section and an ENTITIES section.
QByteArray drawing(const QByteArray &layers, const QByteArray &blocks, const QByteArray &entities)
{
    QByteArray dxf;
    // The TABLES section holds only a LAYER table and is left out when no layers are given; the
    // BLOCKS section is always written, even when empty.
    if (!layers.isEmpty())
        dxf += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" + layers + "0\nENDTAB\n0\nENDSEC\n";
    dxf += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
    return dxf + EntitiesDxf(entities);
}

// A BLOCK on layer 0 with flags 0, whose base point is the 10/20 pair in base (the origin by
// default), followed by its entities and ENDBLK.
QByteArray block(const char *name, const QByteArray &entities, const char *base = "10\n0\n20\n0\n")
{
    return QByteArray("0\nBLOCK\n8\n0\n2\n") + name + "\n70\n0\n" + base + entities + "0\nENDBLK\n";
}

// A LINE from codes 10/20 to 11/21; each coordinate is written by QByteArray::number with its
// default six significant digits.
QByteArray line(double x1, double y1, double x2, double y2, const char *layer = "0")
{
    return QByteArray("0\nLINE\n8\n") + layer + "\n10\n" + QByteArray::number(x1) + "\n20\n" + QByteArray::number(y1) +
           "\n11\n" + QByteArray::number(x2) + "\n21\n" + QByteArray::number(y2) + "\n";
}

// Keeps, in the order they were drawn, the calls the recording canvas received whose operation
// name equals op, so that a test can count or compare one kind of call.
std::vector<RecordingCanvas::Call> callsOf(const Converted &c, const char *op)
{
    std::vector<RecordingCanvas::Call> out;
    for (const auto &call : c.canvas.drawing())
        if (call.op == QLatin1String(op))
            out.push_back(call);
    return out;
}

// The picture a drawing makes on a raster canvas at multiplier 10.
QImage picture(const TestFolder &folder, const QByteArray &dxf)
{
    ConversionState state;
    RasterCanvas canvas;
    HeadlessViewport viewport;
    // PrepareNewDrawing reads the file into state before RenderDrawing draws it; every call writes
    // p.dxf anew, so two pictures made in one folder overwrite the same file in turn.
    PrepareNewDrawing(state, canvas, folder.write(QStringLiteral("p.dxf"), dxf));
    DrawingSettings settings;
    // Multiplier 10 makes a drawing unit ten pixels, which the pixel positions checked below rely
    // on.
    settings.multiplier = QStringLiteral("10");
    RenderDrawing(state, settings, canvas, viewport);
    return canvas.image();
}

TEST(Blocks, NestedMirroredTurnedAndScaledReferencesLandWhereTheirLinesWouldBe)
{
    // INNER: an L from its base. OUTER holds INNER at (1, 0), turned 90 degrees and stretched 2 x 1; the
    // drawing holds OUTER at (10, 10), mirrored in x. By hand: (2, 0) -> (4, 0) -> (0, 4) -> (1, 4) -> (9, 14);
    // (0, 0) -> (1, 0) -> (9, 10); (0, 1) -> (0, 1) -> (-1, 0) -> (0, 0) -> (10, 10).
    TestFolder folder;
    // INNER's base is (5, 5), so its lines (5, 5)-(7, 5) and (5, 5)-(5, 6) are the L's arms (0,
    // 0)-(2, 0) and (0, 0)-(0, 1) as traced above.
    const QByteArray blocks =
        block("INNER", line(5, 5, 7, 5) + line(5, 5, 5, 6), "10\n5\n20\n5\n") +
        block("OUTER", "0\nINSERT\n8\n0\n2\nINNER\n10\n1\n20\n0\n41\n2\n42\n1\n50\n90\n");
    const QImage nested = picture(folder, drawing({}, blocks, "0\nINSERT\n8\n0\n2\nOUTER\n10\n10\n20\n10\n41\n-1\n42\n1\n"));
    const QImage direct = picture(folder, drawing({}, {}, line(9, 10, 9, 14) + line(9, 10, 10, 10)));
    // Equal sizes show that both drawings have the same extents; only then can every pixel be
    // compared, and the loop stops at the first pixel that differs.
    ASSERT_EQ(nested.size(), direct.size());
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            ASSERT_EQ(nested.pixel(x, y), direct.pixel(x, y)) << x << ", " << y;
    // And something was drawn: the corner at (9, 10) x 10 pixels.
    EXPECT_EQ(direct.pixel(90, direct.height() - 1 - 100) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Blocks, ArraysDrawEveryCopyOnItsRowAndColumn)
{
    TestFolder folder;
    // The reference at (1, 2) has 3 columns (70) 5 units apart (44) and 2 rows (71) 4 units apart
    // (45), so six points are expected.
    const QByteArray dxf = drawing({}, block("DOT", "0\nPOINT\n10\n0\n20\n0\n"),
                                   "0\nINSERT\n2\nDOT\n10\n1\n20\n2\n70\n3\n71\n2\n44\n5\n45\n4\n");
    Converted c = ConvertDxf(folder, dxf);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    std::vector<std::pair<float, float>> got;
    for (const auto &call : callsOf(c, "point"))
        got.emplace_back(call.args[0], call.args[1]);
    std::vector<std::pair<float, float>> want;
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 3; ++col) {
            const double x = 1 + 5 * col, y = 2 + 4 * r;
            // Each unit is scaled by 17.8, less 1, times 15, and y is turned round from
            // CanvasHeight: the copy at (1, 2) is expected at x = (17.8 - 1) * 15 = 252.
            want.emplace_back(float((x * 17.8 - 1) * 15), float(c.state.CanvasHeight - (y * 17.8 - 1) * 15));
        }
    // Both lists are sorted, so the order in which the copies are drawn does not matter here.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

TEST(Blocks, ArraysDenserThanThePictureDrawTheCopiesHalfAPixelApart)
{
    // At multiplier 1 a unit is a pixel. Drawn: every so many copies, the fewest half a pixel apart, and the
    // last; measured: the corners, as before.
    const struct
    {
        const char *name;
        QByteArray insert;
        std::vector<std::pair<double, double>> offsets; // of the copies drawn, pixels
    } cases[] = {
        {"APixelApartEveryCopy", "70\n4\n44\n1\n", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"HalfAPixelApartEveryCopy", "70\n4\n44\n0.5\n", {{0, 0}, {0.5, 0}, {1, 0}, {1.5, 0}}},
        {"AFifthApartEveryThirdAndTheLast", "70\n10\n44\n0.2\n", {{0, 0}, {0.6, 0}, {1.2, 0}, {1.8, 0}}},
        {"RowsAlike", "71\n5\n45\n0.25\n", {{0, 0}, {0, 0.5}, {0, 1}}},
        {"TurnedTheStepIsTheDrawnOne", "50\n90\n70\n10\n44\n0.2\n", {{0, 0}, {0, 0.6}, {0, 1.2}, {0, 1.8}}},
        {"AllInOnePixelFirstAndLast", "70\n1000\n44\n1e-9\n", {{0, 0}, {999e-9, 0}}},
    };
    DrawingSettings atOne;
    atOne.multiplier = QStringLiteral("1");
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        TestFolder folder;
        // For ten copies 0.2 apart, every third copy is the first to be at least half a pixel on,
        // giving copies 0, 3, 6 and 9; copy 9 is also the last, at 1.8.
        const Converted c = ConvertDxf(folder,
                                       drawing({}, block("DOT", "0\nPOINT\n10\n0\n20\n0\n"),
                                               "0\nINSERT\n2\nDOT\n10\n100\n20\n100\n" + k.insert),
                                       atOne);
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        std::vector<std::pair<float, float>> got, want;
        for (const auto &call : callsOf(c, "point"))
            got.emplace_back(call.args[0], call.args[1]);
        for (const auto &[dx, dy] : k.offsets)
            want.emplace_back(float(((100 + dx) - 1) * 15), float(c.state.CanvasHeight - ((100 + dy) - 1) * 15));
        // The lists are compared unsorted, so the copies must also be drawn in order along their
        // row or column.
        EXPECT_EQ(got, want);
    }
}

TEST(Blocks, ADenseArrayStillReachesEveryPixelItCovers)
{
    // 251 copies of a vertical line 0.04 pixels apart at multiplier 10: a solid band 10 pixels wide.
    TestFolder folder;
    // BAR is a vertical line one unit long; 251 copies 0.004 units apart span 250 * 0.004 = 1
    // unit, which is ten pixels at multiplier 10, from x = 20 to 30.
    const QImage band = picture(folder, drawing({}, block("BAR", line(0, 0, 0, 1)),
                                                "0\nINSERT\n2\nBAR\n10\n2\n20\n2\n70\n251\n44\n0.004\n"));
    const int bottom = band.height() - 1 - 20, top = bottom - 10; // y = 2 and 3 units
    for (int y = top + 1; y < bottom; ++y)
        for (int x = 20; x <= 30; ++x)
            ASSERT_EQ(band.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << ", " << y;
    // The pixels at x = 19 and x = 31, one beyond each edge of the band, must stay black, so the
    // copies do not spread past the array.
    EXPECT_EQ(band.pixel(19, bottom - 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(band.pixel(31, bottom - 5) & 0xFFFFFF, 0u);
}

TEST(Blocks, LayerZeroTakesTheReferencesLayer)
{
    // A frozen reference hides all it holds; one on a layer that is only off hides what takes its layer.
    const QByteArray layers = "0\nLAYER\n2\nFROZEN\n70\n1\n62\n7\n0\nLAYER\n2\nOFF\n70\n0\n62\n-7\n"
                              "0\nLAYER\n2\nSHOWN\n70\n0\n62\n7\n";
    const QByteArray contents = line(0, 0, 1, 0, "0") + "0\nCIRCLE\n8\nSHOWN\n10\n0\n20\n0\n40\n1\n";
    struct Case
    {
        const char *layer;
        std::size_t lines, circles;
    };
    // The block holds a line on layer 0, which takes the reference's layer, and a circle on SHOWN,
    // which keeps its own: a frozen reference hides both, an off one hides only the line, and a
    // shown one draws both.
    for (const Case &k : {Case{"FROZEN", 0, 0}, Case{"OFF", 0, 1}, Case{"SHOWN", 1, 1}}) {
        SCOPED_TRACE(k.layer);
        TestFolder folder;
        Converted c = ConvertDxf(folder, drawing(layers, block("B", contents),
                                                 QByteArray("0\nINSERT\n8\n") + k.layer + "\n2\nB\n10\n5\n20\n5\n"));
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        EXPECT_EQ(callsOf(c, "line").size(), k.lines);
        EXPECT_EQ(callsOf(c, "circle").size(), k.circles);
    }
}

TEST(Blocks, ADimensionIsDrawnThroughItsBlock)
{
    TestFolder folder;
    // *D1 holds a line from (1, 1) to (4, 1); the first DIMENSION names it, while the second names
    // *D9, which is never defined.
    const QByteArray dxf = drawing({}, block("*D1", line(1, 1, 4, 1)),
                                   "0\nDIMENSION\n8\n0\n2\n*D1\n10\n4\n20\n1\n0\nDIMENSION\n8\n0\n2\n*D9\n");
    Converted c = ConvertDxf(folder, dxf);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    const float h = c.state.CanvasHeight;
    // The block's line is not moved by the dimension's point (4, 1): at 267 twips a unit it runs
    // from (267, h - 267) to (1068, h - 267).
    EXPECT_EQ(callsOf(c, "line"), (std::vector{Rec("line", {267, h - 267, 1068, h - 267})}));
    // The second names no block: left out, with a note, never a failure.
    EXPECT_EQ(c.state.Notes.size(), 1);
}

TEST(Blocks, OtherDimensionKindsAndTablesAreDrawnThroughTheirBlocks)
{
    struct Case
    {
        QByteArray entity;
        double x1, y1, x2, y2; // the block's line (1, 1)-(4, 1) where it lands, drawing units
    };
    const Case cases[] = {
        {"0\nARC_DIMENSION\n8\n0\n100\nAcDbDimension\n2\n*D1\n10\n4\n20\n1\n100\nAcDbArcDimension\n13\n9\n23\n9\n",
         1, 1, 4, 1},
        {"0\nLARGE_RADIAL_DIMENSION\n8\n0\n2\n*D1\n10\n4\n20\n1\n", 1, 1, 4, 1},
        // A table is moved to its insertion point; its own codes after the marker mean other things.
        {"0\nACAD_TABLE\n8\n0\n100\nAcDbBlockReference\n2\n*D1\n10\n10\n20\n20\n100\nAcDbTable\n"
         "2\nOTHER\n10\n99\n20\n99\n11\n1\n21\n0\n",
         11, 21, 14, 21},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.entity.toStdString());
        TestFolder folder;
        // Each case defines both *D1 and OTHER; the name and point after AcDbTable must neither
        // pick OTHER nor move the table to (99, 99), so only the *D1 line is expected, shifted by
        // the table's (10, 20) to (11, 21)-(14, 21).
        Converted c = ConvertDxf(folder, drawing({}, block("*D1", line(1, 1, 4, 1)) + block("OTHER", line(0, 0, 9, 9)),
                                                 k.entity));
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        const float h = c.state.CanvasHeight;
        const float t = 267; // twips a drawing unit at the standard multiplier
        EXPECT_EQ(callsOf(c, "line"),
                  (std::vector{Rec("line", {float(k.x1) * t, h - float(k.y1) * t, float(k.x2) * t, h - float(k.y2) * t})}));
    }
}

TEST(Blocks, TableCellBackgroundsAreFilledOnlyInTheDrawingsColours)
{
    // A cell background under a cell text: in the one line colour a fill would hide the text.
    const QByteArray cell = "0\nSOLID\n62\n165\n10\n0\n20\n0\n11\n4\n21\n0\n12\n0\n22\n2\n13\n4\n23\n2\n" +
                            line(0, 0, 4, 0);
    // The table refers to *T1, whose cell is a SOLID in colour 165 under a line; the bare SOLID
    // names no colour.
    const QByteArray table = "0\nACAD_TABLE\n8\n0\n2\n*T1\n10\n0\n20\n0\n";
    const QByteArray solidAlone = "0\nSOLID\n10\n0\n20\n0\n11\n4\n21\n0\n12\n0\n22\n2\n13\n4\n23\n2\n";
    struct Case
    {
        const char *name;
        QByteArray entities;
        bool drawingColors;
        std::size_t fills;
    };
    // Only a SOLID inside a table that is drawn in the single line colour is left unfilled; with
    // the drawing's colours, or outside a table, it is filled.
    const Case cases[] = {
        {"table, line colour", table, false, 0},
        {"table, drawing colours", table, true, 1},
        {"solid outside a table", solidAlone, false, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TestFolder folder;
        DrawingSettings settings;
        settings.drawingColors = k.drawingColors;
        Converted c = ConvertDxf(folder, drawing({}, block("*T1", cell), k.entities), settings);
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        EXPECT_EQ(callsOf(c, "fill").size(), k.fills);
        EXPECT_FALSE(callsOf(c, "polyline").empty()); // the outline shows either way
    }
}

TEST(Blocks, LimitsKeepReferencesBounded)
{
    struct Case
    {
        const char *name;
        QByteArray blocks, entities;
        std::size_t lines; // drawn
    };
    // A chain of 20 blocks, each with a line and a reference to the next.
    QByteArray chain;
    // Each Ci draws a line at x = i and refers to C(i + 1); C21 is never defined, so the chain
    // ends in a missing block.
    for (int i = 1; i <= 20; ++i)
        chain += block(QByteArray("C" + QByteArray::number(i)).constData(),
                       line(i, 0, i, 1) + "0\nINSERT\n2\nC" + QByteArray::number(i + 1) + "\n");
    // A block inside itself draws its line once, and two blocks inside each other draw one line
    // each; the 20-deep chain draws 16 lines; a missing block drops only the reference; and a
    // million by a million copies with no spacing draw a single line.
    const Case cases[] = {
        {"ContainsItself", block("A", line(0, 0, 1, 1) + "0\nINSERT\n2\nA\n10\n1\n20\n0\n"), "0\nINSERT\n2\nA\n", 1},
        {"ContainEachOther", block("A", line(0, 0, 1, 1) + "0\nINSERT\n2\nB\n") + block("B", line(0, 1, 1, 0) + "0\nINSERT\n2\nA\n"),
         "0\nINSERT\n2\nA\n", 2},
        {"NestsTooDeep", chain, "0\nINSERT\n2\nC1\n", 16},
        {"Missing", {}, "0\nINSERT\n2\nNOWHERE\n" + line(0, 0, 1, 1), 1},
        {"HugeArrayWithoutSpacing", block("A", line(0, 0, 1, 1)), "0\nINSERT\n2\nA\n70\n1000000\n71\n1000000\n", 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TestFolder folder;
        Converted c = ConvertDxf(folder, drawing({}, k.blocks, k.entities));
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        EXPECT_EQ(callsOf(c, "line").size(), k.lines);
    }
}

TEST(Blocks, AHugeSpacedArrayIsMeasuredByItsCornersAndRefusedAsTooLarge)
{
    TestFolder folder;
    // With spacing 2 both ways, a million by a million copies span about two million units each
    // way, so the conversion fails as too large instead of drawing them.
    Converted c = ConvertDxf(folder, drawing({}, block("A", line(0, 0, 1, 1)),
                                             "0\nINSERT\n2\nA\n70\n1000000\n71\n1000000\n44\n2\n45\n2\n"));
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->kind(), ConversionError::Kind::TooLarge);
}

TEST(Blocks, AttributesAreReadUpToTheirSeqendAndDefinitionsAreNotDrawn)
{
    TestFolder folder;
    // The INSERT's 66 flag says that attributes follow; the ATTRIB up to SEQEND is read as part of
    // the reference, so the line after SEQEND is read as an ordinary entity, while the block's
    // ATTDEF draws nothing.
    const QByteArray dxf =
        drawing({}, block("B", "0\nATTDEF\n8\n0\n10\n0\n20\n0\n40\n1\n1\nx\n2\nTAG\n3\nPrompt\n" + line(0, 0, 1, 0)),
                "0\nINSERT\n8\n0\n66\n1\n2\nB\n10\n0\n20\n0\n0\nATTRIB\n8\n0\n10\n0\n20\n0\n40\n1\n1\nvalue\n2\nTAG\n"
                "0\nSEQEND\n8\n0\n" + line(0, 2, 1, 2));
    Converted c = ConvertDxf(folder, dxf);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(callsOf(c, "line").size(), 2u); // the block's line and the one after the attributes
}

TEST(Blocks, ABlocksSectionCutOffEndsWithItsLine)
{
    TestFolder folder;
    // The text stops inside a LINE after its first coordinate, with no ENDBLK, ENDSEC or EOF after
    // it.
    Converted c = ConvertDxf(folder, "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n10\n0\n20\n0\n0\nLINE\n10\n0\n");
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->kind(), ConversionError::Kind::EndOfFile);
    // The text has sixteen lines, and the error names the last one, the value after the LINE's 10
    // code, where reading ran out.
    EXPECT_EQ(c.error->line(), 16);
}
} // namespace
