#include "convert_helper.h"

#include <map>

#include <gtest/gtest.h>

namespace {
DrawingSettings atOne()
{
    DrawingSettings s;
    s.multiplier = QStringLiteral("1");
    return s;
}

// A POINT at (x, y) on `layer`, with any further common codes.
QByteArray point(const char *layer, int x, int y, const QByteArray &more = {})
{
    return "0\nPOINT\n100\nAcDbEntity\n8\n" + QByteArray(layer) + "\n" + more + "100\nAcDbPoint\n10\n" +
           QByteArray::number(x) + "\n20\n" + QByteArray::number(y) + "\n30\n0\n";
}

// Where a POINT at (x, y) lands at multiplier 1 on the default 6605-twip-high canvas.
RecordingCanvas::Call dotAt(int x, int y) { return Rec("point", {float((x - 1) * 15), float(6605 - (y - 1) * 15)}); }

// A layer table row: name, colour (negative: off) and flags (bit 1: frozen).
QByteArray layer(const char *name, int colour, int flags)
{
    return "0\nLAYER\n5\n10\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n" + QByteArray(name) + "\n70\n" +
           QByteArray::number(flags) + "\n62\n" + QByteArray::number(colour) + "\n6\nCONTINUOUS\n";
}

// Every kind of hiding, each far out so that a hidden entity that was measured would grow the canvas.
const QByteArray Visibility =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nCONTINUOUS\n70\n0\n0\nENDTAB\n"
    "0\nTABLE\n2\nLAYER\n70\n6\n" +
    layer("Shown", 7, 0) + layer("Off", -7, 0) + layer("Frozen", 3, 1) + layer("OffAndFrozen", -3, 1) +
    layer("Locked", 5, 4) + layer("FrozenInNewViewports", 5, 2) +
    "0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\nShown\n2\nPart\n70\n0\n10\n0\n20\n0\n30\n0\n" +
    point("Shown", 900, 900) +
    "0\nLINE\n8\nShown\n10\n0\n20\n0\n30\n0\n11\n900\n21\n900\n31\n0\n"
    "0\nENDBLK\n8\nShown\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n" +
    point("Shown", 5, 3) +                                  // drawn
    point("Off", 800, 10) + point("Frozen", 810, 10) + point("OffAndFrozen", 820, 10) +
    point("off", 830, 10) +                                 // layer names match whatever their case
    point("Locked", 6, 3) +                                 // a locked layer still shows
    point("FrozenInNewViewports", 7, 3) +                   // so does one frozen only in new viewports
    point("NotInTheTable", 8, 3) +                          // an unknown layer shows
    point("Shown", 840, 10, "60\n1\n") +                    // invisible
    point("Shown", 850, 10, "67\n1\n") +                    // paper space
    point("Shown", 9, 3, "60\n0\n67\n0\n") +                // both written, both off: drawn
    // Other kinds hide alike.
    "0\nLINE\n8\nOff\n10\n0\n20\n0\n11\n900\n21\n900\n"
    "0\nCIRCLE\n8\nFrozen\n10\n700\n20\n500\n40\n100\n"
    "0\nLWPOLYLINE\n8\nShown\n60\n1\n90\n2\n70\n0\n10\n0\n20\n0\n10\n900\n20\n900\n"
    "0\nPOLYLINE\n8\nOff\n66\n1\n70\n0\n0\nVERTEX\n8\nOff\n10\n0\n20\n0\n0\nVERTEX\n8\nOff\n10\n900\n20\n900\n"
    "0\nSEQEND\n8\nOff\n"
    "0\nSOLID\n8\nShown\n67\n1\n10\n700\n20\n0\n11\n900\n21\n0\n12\n700\n22\n900\n13\n900\n23\n900\n"
    "0\nXLINE\n8\nFrozen\n10\n5\n20\n5\n11\n1\n21\n0\n"
    "0\nENDSEC\n0\nEOF\n";

TEST(Structure, OnlyVisibleEntitiesAreMeasuredAndDrawn)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, Visibility, atOne());
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.drawing(), (std::vector{dotAt(5, 3), dotAt(6, 3), dotAt(7, 3), dotAt(8, 3), dotAt(9, 3)}));
    // Nothing hidden widened the canvas beyond its default size.
    EXPECT_EQ(c.canvas.width(), 10490.0f);
    EXPECT_EQ(c.canvas.height(), 6605.0f);
    EXPECT_EQ(c.state.Definitions.layers.size(), 6);
}

TEST(Structure, LayerSwitchesOverrideWhatTheFileSaysAndTheRowsKeepIt)
{
    TestFolder folder;
    const QByteArray dxf = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" + layer("On", 7, 0) + layer("Off", -7, 0) +
                           layer("Frozen", 3, 1) + "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                           point("On", 1, 1) + point("Off", 2, 2) + point("Frozen", 3, 3) + point("Unlisted", 4, 4) +
                           "0\nENDSEC\n0\nEOF\n";
    Converted c = ConvertDxf(folder, dxf, atOne());
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.drawing(), (std::vector{dotAt(1, 1), dotAt(4, 4)}));

    // Names match in any case; a layer the table does not list can be switched off too.
    DrawingSettings switched = atOne();
    switched.layerSwitches = {{"on", false}, {"OFF", true}, {"Frozen", true}, {"UNLISTED", false}};
    c.canvas.forget(); // only what the second conversion draws
    c.apply(switched);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.drawing(), (std::vector{dotAt(2, 2), dotAt(3, 3)}));
    // The rows are the file's, in its order and spelling, whatever the switches.
    const QList<LayerRow> &rows = c.state.Definitions.layers.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].name, QByteArray("On"));
    EXPECT_FALSE(rows[0].layer.hidden());
    EXPECT_EQ(rows[1].name, QByteArray("Off"));
    EXPECT_TRUE(rows[1].layer.off);
    EXPECT_EQ(rows[2].name, QByteArray("Frozen"));
    EXPECT_TRUE(rows[2].layer.frozen);
    EXPECT_EQ(rows[2].layer.color, 3);
}

TEST(Structure, LayerTableIsReadAnewOnEachConversion)
{
    // The same file with the layer switched on draws its entity on the next apply.
    TestFolder folder;
    const QByteArray off = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n" + layer("L", -1, 0) +
                           "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + point("L", 5, 3) +
                           "0\nENDSEC\n0\nEOF\n";
    Converted c = ConvertDxf(folder, off, atOne());
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_TRUE(c.canvas.drawing().empty());
    QByteArray on = off;
    on.replace("62\n-1\n", "62\n1\n");
    folder.write(QStringLiteral("drawing.dxf"), on);
    c.apply(atOne());
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.drawing(), std::vector{dotAt(5, 3)});
}

// One of each kind, written with the subclass markers of newer files.
const QByteArray WithMarkers =
    "0\nLINE\n5\n20\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n10\n10\n20\n20\n30\n0\n11\n30\n21\n40\n31\n0\n"
    "0\nCIRCLE\n5\n21\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n100\n20\n100\n30\n0\n40\n20\n"
    "0\nARC\n5\n22\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n200\n20\n100\n30\n0\n40\n20\n"
    "100\nAcDbArc\n50\n30\n51\n120\n"
    "0\nPOINT\n5\n23\n100\nAcDbEntity\n8\n0\n100\nAcDbPoint\n10\n5\n20\n3\n30\n0\n"
    "0\nELLIPSE\n5\n24\n100\nAcDbEntity\n8\n0\n100\nAcDbEllipse\n10\n300\n20\n100\n30\n0\n11\n10\n21\n0\n31\n0\n"
    "40\n0.5\n41\n0\n42\n6.283185307179586\n"
    "0\nLWPOLYLINE\n5\n25\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n90\n3\n70\n1\n"
    "10\n400\n20\n100\n42\n0.5\n10\n440\n20\n100\n10\n440\n20\n140\n"
    "0\nPOLYLINE\n5\n26\n100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n66\n1\n10\n0\n20\n0\n30\n0\n70\n1\n"
    "0\nVERTEX\n5\n27\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n500\n20\n100\n30\n0\n42\n-1\n"
    "0\nVERTEX\n5\n28\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n540\n20\n100\n30\n0\n"
    "0\nVERTEX\n5\n29\n100\nAcDbEntity\n8\n0\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n540\n20\n140\n30\n0\n"
    "0\nSEQEND\n5\n2A\n100\nAcDbEntity\n8\n0\n"
    "0\nSOLID\n5\n2B\n100\nAcDbEntity\n8\n0\n100\nAcDbTrace\n10\n600\n20\n100\n30\n0\n11\n640\n21\n100\n31\n0\n"
    "12\n600\n22\n140\n32\n0\n13\n640\n23\n140\n33\n0\n"
    "0\nTRACE\n5\n2C\n100\nAcDbEntity\n8\n0\n100\nAcDbTrace\n10\n10\n20\n200\n30\n0\n11\n50\n21\n200\n31\n0\n"
    "12\n10\n22\n204\n32\n0\n13\n50\n23\n204\n33\n0\n"
    "0\n3DFACE\n5\n2D\n100\nAcDbEntity\n8\n0\n100\nAcDbFace\n10\n100\n20\n200\n30\n0\n11\n140\n21\n200\n31\n0\n"
    "12\n140\n22\n240\n32\n0\n13\n100\n23\n240\n33\n0\n70\n4\n"
    "0\nXLINE\n5\n2E\n100\nAcDbEntity\n8\n0\n100\nAcDbXline\n10\n0\n20\n300\n30\n0\n11\n1\n21\n0\n31\n0\n"
    "0\nRAY\n5\n2F\n100\nAcDbEntity\n8\n0\n100\nAcDbRay\n10\n300\n20\n300\n30\n0\n11\n0\n21\n1\n31\n0\n";

// The same entities as a file without subclass markers writes them: every code 100 pair dropped.
QByteArray withoutMarkers(const QByteArray &entities)
{
    const QList<QByteArray> lines = entities.split('\n');
    QByteArray out;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] != "100")
            out += lines[i] + '\n' + lines[i + 1] + '\n';
    return out;
}

TEST(Structure, FilesWithoutSubclassMarkersDrawAlike)
{
    const QByteArray bare = withoutMarkers(WithMarkers);
    ASSERT_FALSE(bare.contains("AcDb"));
    const QByteArray files[] = {EntitiesDxf(WithMarkers), EntitiesDxf(bare)};
    std::vector<RecordingCanvas::Call> drawn[2];
    for (int i = 0; i < 2; ++i) {
        TestFolder folder;
        Converted c = ConvertDxf(folder, files[i], atOne());
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        drawn[i] = c.canvas.calls();
        EXPECT_TRUE(c.state.SkippedKinds.isEmpty());
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    // Each kind drew: the ellipse's dots aside, one call each, the polylines one per segment, the
    // SOLID and TRACE a fill and an outline, the face its three shown edges.
    std::map<QString, int> ops;
    for (const auto &call : drawn[0])
        ++ops[call.op];
    EXPECT_EQ(ops[QStringLiteral("circle")], 1);
    EXPECT_EQ(ops[QStringLiteral("arc")], 1 + 1 + 1); // the ARC and one bulge in each polyline
    EXPECT_EQ(ops[QStringLiteral("line")], 1 + 2 + 2 + 2); // LINE, the straight segments, XLINE and RAY
    EXPECT_EQ(ops[QStringLiteral("fill")], 2);
    EXPECT_EQ(ops[QStringLiteral("polyline")], 2 + 3);
    EXPECT_GT(ops[QStringLiteral("point")], 1);
}

TEST(Structure, TheTypeNameDecidesTheKindWhateverTheMarker)
{
    // An XLINE carrying a LINE's marker is still endless: it crosses the whole canvas.
    TestFolder folder;
    Converted c = ConvertDxf(folder,
                             EntitiesDxf("0\nXLINE\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n"
                                         "10\n100\n20\n100\n30\n0\n11\n1\n21\n0\n31\n0\n"
                                         "0\nLINE\n100\nAcDbEntity\n8\n0\n100\nAcDbXline\n"
                                         "10\n10\n20\n20\n30\n0\n11\n30\n21\n40\n31\n0\n"),
                             atOne());
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.drawing(), (std::vector{Rec("line", {-15, 6605 - 1500, 10505, 6605 - 1500}),
                                               Rec("line", {150, 6605 - 300, 450, 6605 - 600})}));
}

TEST(Structure, BareListOfEntitiesConverts)
{
    // No sections at all, as some programs write a fragment; the leading stray pair is passed over.
    const QByteArray bare = "999\nfragment\n0\nPOINT\n8\n0\n10\n5\n20\n3\n30\n0\n"
                            "0\nLINE\n8\n0\n10\n10\n20\n20\n11\n30\n21\n40\n0\nEOF\n";
    TestFolder folder;
    Converted c = ConvertDxf(folder, bare, atOne());
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.drawing(), (std::vector{dotAt(5, 3), Rec("line", {150, 6605 - 300, 450, 6605 - 600})}));
    EXPECT_EQ(c.state.DrawingReady, 1);
}

TEST(Structure, SectionsOtherThanEntitiesAreNotDrawn)
{
    // OBJECTS after the entities, CLASSES before, and a section that names no kind: only ENTITIES draws.
    const QByteArray dxf = "0\nSECTION\n2\nCLASSES\n0\nCLASS\n1\nLINE\n0\nENDSEC\n"
                           "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n3\n310\nLINE\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n" +
                           point("0", 5, 3) +
                           "0\nENDSEC\n"
                           "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n0\nENDSEC\n0\nEOF\n";
    TestFolder folder;
    Converted c = ConvertDxf(folder, dxf, atOne());
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.drawing(), std::vector{dotAt(5, 3)});
}
} // namespace
