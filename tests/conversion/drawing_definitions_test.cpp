#include "conversion_error.h"
#include "drawing_definitions.h"
#include "dxf_reader.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
QByteArray section(const char *name, const QByteArray &body)
{
    return "0\nSECTION\n2\n" + QByteArray(name) + "\n" + body + "0\nENDSEC\n";
}

QByteArray table(const char *name, const QByteArray &records)
{
    return "0\nTABLE\n2\n" + QByteArray(name) + "\n70\n1\n" + records + "0\nENDTAB\n";
}

// The definitions of `dxf`, whose sections are all definition sections, read one section at a time as the
// measuring pass reads them.
DrawingDefinitions definitionsOf(const QByteArray &dxf)
{
    TestFolder folder;
    DxfReader reader(folder.write(QStringLiteral("drawing.dxf"), dxf));
    DrawingDefinitions definitions;
    for (DxfPair pair = reader.nextPair(); !(pair.code == 0 && pair.is("EOF")); pair = reader.nextPair()) {
        if (pair.code != 0 || !pair.is("SECTION"))
            continue;
        const DxfPair name = reader.nextPair();
        const std::string section(name.value);
        EXPECT_TRUE(ReadDefinitionSection(reader, name.value, definitions)) << section;
    }
    return definitions;
}

TEST(DrawingDefinitions, HeaderKeepsTheVariablesThatReadingTextsNeeds)
{
    struct Case
    {
        const char *what;
        QByteArray body;
        const char *version;
        const char *codePage;
    };
    const Case cases[] = {
        {"both", "9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1251\n", "AC1015", "ANSI_1251"},
        {"version only", "9\n$ACADVER\n1\nAC1009\n", "AC1009", ""},
        {"among variables of several values",
         "9\n$EXTMIN\n10\n-1\n20\n-2\n30\n0\n9\n$DWGCODEPAGE\n3\nDOS850\n9\n$INSBASE\n10\n0\n20\n0\n"
         "9\n$ACADVER\n1\nAC1027\n",
         "AC1027", "DOS850"},
        {"a name without its value", "9\n$ACADVER\n9\n$TEXTSIZE\n40\n2.5\n", "",
         ""},
        {"empty", "", "", ""},
    };
    for (const Case &c : cases) {
        const DrawingDefinitions d = definitionsOf(section("HEADER", c.body) + "0\nEOF\n");
        EXPECT_EQ(d.header.version, QByteArray(c.version)) << c.what;
        EXPECT_EQ(d.header.codePage, QByteArray(c.codePage)) << c.what;
    }
}

TEST(DrawingDefinitions, LayerRowsAreKeptByNameWhateverTheirCase)
{
    const DrawingDefinitions d = definitionsOf(section(
        "TABLES",
        // Tables that are not kept, and records between the layers, are passed over.
        table("VPORT", "0\nVPORT\n2\n*ACTIVE\n10\n0\n20\n0\n") + table("LTYPE", "0\nLTYPE\n2\nDASHED\n49\n0.5\n") +
            table("LAYER", "0\nLAYER\n2\nWalls\n62\n3\n70\n0\n"
                           "0\nLAYER\n2\nOff\n62\n-5\n"
                           "0\nLAYER\n2\nFrozen\n70\n3\n420\n16711935\n"
                           "0\nLAYER\n2\nWALLS\n62\n4\n") + // a second row of the same name wins
            table("UCS", "0\nUCS\n2\nFront\n")) +
                                               "0\nEOF\n");
    struct Case
    {
        const char *name;
        bool off, frozen;
        int color;
        qint32 trueColor;
    };
    const Case cases[] = {
        {"walls", false, false, 4, -1},
        {"OFF", true, false, 5, -1},
        {"Frozen", false, true, 7, 0xFF00FF},
    };
    EXPECT_EQ(d.layers.size(), 3);
    for (const Case &c : cases) {
        const Layer *layer = d.layers.find(c.name);
        ASSERT_NE(layer, nullptr) << c.name;
        EXPECT_EQ(layer->off, c.off) << c.name;
        EXPECT_EQ(layer->frozen, c.frozen) << c.name;
        EXPECT_EQ(layer->color, c.color) << c.name;
        EXPECT_EQ(layer->trueColor, c.trueColor) << c.name;
    }
    EXPECT_EQ(d.layers.find("DASHED"), nullptr);
}

TEST(DrawingDefinitions, TextStylesAreKeptByNameAndHandle)
{
    const DrawingDefinitions d = definitionsOf(
        section("TABLES", table("STYLE", "0\nSTYLE\n5\n1a\n2\nNotes\n70\n0\n40\n0\n41\n0.8\n3\nromans.shx\n4\n\n"
                                         // A TrueType family named only in the extended data.
                                         "0\nSTYLE\n5\n1B\n2\nTitle\n3\n\n1001\nACAD\n1000\nArial Narrow\n"
                                         // The font file, where written, wins over the family.
                                         "0\nSTYLE\n2\nPlain\n3\ntxt\n1001\nACAD\n1000\nArial\n"
                                         // A shape file's record names no style.
                                         "0\nSTYLE\n5\n1C\n2\n\n70\n1\n3\nltypeshp.shx\n")) +
        "0\nEOF\n");
    ASSERT_EQ(d.textStyles.size(), 3);
    const TextStyle notes = d.textStyles.value("NOTES");
    EXPECT_EQ(notes.name, "Notes");
    EXPECT_EQ(notes.fontFile, "romans.shx");
    EXPECT_EQ(notes.widthFactor, 0.8);
    EXPECT_EQ(d.textStyles.value("TITLE").fontFile, "Arial Narrow");
    EXPECT_EQ(d.textStyles.value("PLAIN").fontFile, "txt");
    EXPECT_EQ(d.textStyleHandles, (QHash<QByteArray, QByteArray>{{"1A", "NOTES"}, {"1B", "TITLE"}}));
}

TEST(DrawingDefinitions, LinetypeElementsKeepTheTextsTheyCarry)
{
    const DrawingDefinitions d = definitionsOf(
        section("TABLES",
                table("LTYPE",
                      // A dash, a gap with a text, a gap: as CAD writes a gas line.
                      "0\nLTYPE\n5\n1F\n2\nGas\n70\n0\n3\nGas ---- GAS ----\n72\n65\n73\n3\n40\n40\n"
                      "49\n20\n74\n0\n49\n-10\n74\n10\n75\n0\n340\n1a\n46\n2.5\n50\n30\n44\n-3\n45\n-1.5\n"
                      "9\nGAS\n49\n-10\n74\n0\n"
                      // Starting with a gap that holds a text: the gap moves to the end, and its text with it.
                      // A shape keeps its length and carries nothing drawn; a text element without text too.
                      "0\nLTYPE\n2\nLEADING\n73\n4\n49\n-5\n74\n3\n340\n1A\n9\nW\n49\n10\n74\n0\n"
                      "49\n-5\n74\n4\n75\n130\n340\n1B\n46\n1\n49\n-5\n74\n2\n340\n1A\n"
                      // Dashes alone carry nothing.
                      "0\nLTYPE\n2\nDASHED\n73\n2\n49\n20\n74\n0\n49\n-10\n74\n0\n"
                      // A text on a continuous linetype is dropped with its pattern.
                      "0\nLTYPE\n2\nSOLIDTEXT\n73\n1\n49\n10\n74\n2\n9\nX\n")) +
        "0\nEOF\n");
    const std::vector<double> *gas = d.linetypes.find("GAS");
    ASSERT_NE(gas, nullptr);
    EXPECT_EQ(*gas, (std::vector<double>{20, -10, -10}));
    const std::vector<LinetypeText> *texts = d.linetypes.findTexts("gas");
    ASSERT_NE(texts, nullptr);
    ASSERT_EQ(texts->size(), 1u);
    const LinetypeText &text = texts->front();
    EXPECT_EQ(text.element, 1u);
    EXPECT_EQ(text.text, "GAS");
    EXPECT_EQ(text.styleHandle, "1A");
    EXPECT_EQ(text.scale, 2.5);
    EXPECT_EQ(text.rotationDegrees, 30);
    EXPECT_EQ(text.x, -3);
    EXPECT_EQ(text.y, -1.5);
    EXPECT_EQ(text.flags, LinetypeText::Text | LinetypeText::Upright);

    EXPECT_EQ(*d.linetypes.find("LEADING"), (std::vector<double>{10, -5, -5, -5}));
    texts = d.linetypes.findTexts("LEADING");
    ASSERT_NE(texts, nullptr);
    ASSERT_EQ(texts->size(), 1u);
    EXPECT_EQ(texts->front().element, 3u);
    EXPECT_EQ(texts->front().text, "W");
    EXPECT_EQ(texts->front().flags, LinetypeText::Text | LinetypeText::AbsoluteRotation);
    EXPECT_EQ(texts->front().scale, 1); // none written

    EXPECT_EQ(d.linetypes.findTexts("DASHED"), nullptr);
    EXPECT_EQ(d.linetypes.find("SOLIDTEXT"), nullptr);
    EXPECT_EQ(d.linetypes.findTexts("SOLIDTEXT"), nullptr);
}

TEST(DrawingDefinitions, ArrowSizeIsTheDimensionStylesSizeTimesItsScale)
{
    struct Case
    {
        QByteArray codes;
        double arrowSize;
    };
    const Case cases[] = {
        {"41\n3\n40\n2\n", 6},
        {"40\n4\n", 10},      // the size when none is written: 2.5
        {"41\n3\n40\n0\n", 3}, // a scale of 0 (or below) counts as 1
        {"41\n3\n40\n-2\n", 3},
        {"", 2.5},
    };
    for (const Case &c : cases) {
        const DrawingDefinitions d =
            definitionsOf(section("TABLES", table("DIMSTYLE", "0\nDIMSTYLE\n105\n27\n2\nIso-25\n" + c.codes)) +
                          "0\nEOF\n");
        EXPECT_EQ(d.arrowSizes, (QHash<QByteArray, double>{{"ISO-25", c.arrowSize}})) << c.codes.toStdString();
    }
}

TEST(DrawingDefinitions, BlocksKeepTheirEntitiesAsTheFileWroteThem)
{
    const QByteArray dxf = section("BLOCKS",
                                   "0\nBLOCK\n8\n0\n2\nDoor\n70\n2\n10\n1.5\n20\n-2\n30\n0\n"
                                   "0\nPOINT\n10\n1\n20\n2\n"
                                   "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                   "0\nENDBLK\n8\n0\n"
                                   "0\nBLOCK\n2\n*Paper_Space0\n0\nLINE\n0\nENDBLK\n"  // paper space is left out
                                   "0\nBLOCK\n70\n0\n0\nPOINT\n0\nENDBLK\n"            // so is a block without a name
                                   "0\nBLOCK\n2\nEmpty\n0\nENDBLK\n"
                                   "0\nBLOCK\n2\nUnended\n0\nCIRCLE\n40\n1\n") + // ends with its section
                           "0\nEOF\n";
    const DrawingDefinitions d = definitionsOf(dxf);

    const BlockDefinition *door = d.blocks.find("DOOR");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->text, "POINT\n10\n1\n20\n2\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n");
    EXPECT_EQ(dxf.split('\n').at(int(door->firstLine - 1)), "POINT");
    EXPECT_EQ(door->base, QPointF(1.5, -2));
    EXPECT_EQ(door->flags, 2);

    EXPECT_NE(d.blocks.find("*Paper_Space0"), nullptr); // a layout's sheet
    ASSERT_NE(d.blocks.find("Empty"), nullptr);
    EXPECT_EQ(d.blocks.find("Empty")->text, "ENDBLK\n");
    ASSERT_NE(d.blocks.find("Unended"), nullptr);
    EXPECT_EQ(d.blocks.find("Unended")->text, "CIRCLE\n40\n1\n0\nENDBLK\n");
}

TEST(DrawingDefinitions, OtherSectionsAreLeftUnread)
{
    const QByteArray text = "0\nLINE\n0\nENDSEC\n";
    DxfReader reader(text, QStringLiteral("entities"), 3);
    DrawingDefinitions definitions;
    for (const char *name : {"ENTITIES", "CLASSES", "header"})
        EXPECT_FALSE(ReadDefinitionSection(reader, name, definitions)) << name;
    EXPECT_EQ(reader.nextPair().value, "LINE");
}

TEST(DrawingDefinitions, FailuresNameTheirCause)
{
    struct Case
    {
        const char *what;
        const char *section;
        QByteArray body;
        ConversionError::Kind kind;
    };
    const Case cases[] = {
        {"a text for a dimension style's scale", "TABLES", table("DIMSTYLE", "0\nDIMSTYLE\n2\nS\n40\nbig\n"),
         ConversionError::Kind::TypeMismatch},
        {"a text for a style's height", "TABLES", table("STYLE", "0\nSTYLE\n2\nS\n40\ntall\n"),
         ConversionError::Kind::TypeMismatch},
        {"a layer colour beyond 32 bits", "TABLES", table("LAYER", "0\nLAYER\n2\nL\n62\n1e12\n"),
         ConversionError::Kind::Overflow},
        {"a section cut short", "TABLES", "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n", ConversionError::Kind::EndOfFile},
        // A reader of text in memory has no file to read a block's entities again from.
        {"a block read from no file", "BLOCKS", "0\nBLOCK\n2\nB\n0\nPOINT\n0\nENDBLK\n",
         ConversionError::Kind::OpenFailed},
    };
    for (const Case &c : cases) {
        const QByteArray text = c.body + (c.kind == ConversionError::Kind::EndOfFile ? "" : "0\nENDSEC\n0\nEOF\n");
        DxfReader reader(text, QStringLiteral("no such file.dxf"), 1);
        DrawingDefinitions definitions;
        std::optional<ConversionError::Kind> kind;
        try {
            ReadDefinitionSection(reader, c.section, definitions);
        } catch (const ConversionError &e) {
            kind = e.kind();
        }
        EXPECT_EQ(kind, c.kind) << c.what;
    }
}
} // namespace
