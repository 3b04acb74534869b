#include "bad_inputs.h"

#include "sheet_drawing.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <cmath>
#include <numbers>
#include <tuple>

#include <unistd.h>

namespace {
QByteArray entity(const char *type, const char *marker, const QByteArray &codes)
{
    return QByteArray("0\n") + type + "\n5\n2A\n330\n1F\n100\nAcDbEntity\n8\n0\n100\n" + marker + "\n" + codes;
}

struct Kind
{
    const char *name;
    const char *marker;
    QByteArray body;
};

// One entity of each kind that is drawn, as a CAD program writes it.
std::vector<Kind> kinds()
{
    return {
        {"point", "AcDbPoint", entity("POINT", "AcDbPoint", "10\n5\n20\n3\n30\n0\n")},
        {"line", "AcDbLine", entity("LINE", "AcDbLine", "10\n1\n20\n2\n30\n0\n11\n4\n21\n5\n31\n0\n")},
        {"polyline", "AcDbPolyline", entity("LWPOLYLINE", "AcDbPolyline", "90\n3\n70\n1\n10\n1\n20\n1\n10\n5\n20\n1\n10\n5\n20\n4\n")},
        {"circle", "AcDbCircle", entity("CIRCLE", "AcDbCircle", "10\n5\n20\n5\n30\n0\n40\n2\n")},
        {"arc", "AcDbCircle", entity("ARC", "AcDbCircle", "10\n5\n20\n5\n30\n0\n40\n2\n100\nAcDbArc\n50\n10\n51\n80\n")},
        {"ellipse", "AcDbEllipse", entity("ELLIPSE", "AcDbEllipse", "10\n5\n20\n5\n30\n0\n11\n3\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n6.28\n")},
    };
}

qint64 lineCount(const QByteArray &text) { return text.count('\n'); }

QByteArray text(const QByteArray &codes) { return "0\nTEXT\n8\n0\n10\n1\n20\n1\n" + codes; }
QByteArray mtext(const QByteArray &codes) { return "0\nMTEXT\n8\n0\n10\n1\n20\n5\n" + codes; }

// A HEADER section with the version and code page that the reading of texts follows.
QByteArray header(const char *version, const char *codePage)
{
    return QByteArray("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n") + version + "\n9\n$DWGCODEPAGE\n3\n" + codePage +
           "\n0\nENDSEC\n";
}
} // namespace

std::vector<BadInput> BadInputs(const TestFolder &folder, BadInputReach reach)
{
    std::vector<BadInput> rows;
    auto add = [&](const QString &name, const QString &path, const QString &cause, qint64 line) {
        BadInput row;
        row.name = name;
        row.path = path;
        row.cause = cause;
        row.line = line;
        row.place = path;
        rows.push_back(row);
        return &rows.back();
    };

    add(QStringLiteral("missing"), folder.path(QStringLiteral("missing.dxf")), QStringLiteral("cannot open the file"), 0);
    QDir().mkpath(folder.path(QStringLiteral("folder.dxf")));
    add(QStringLiteral("directory"), folder.path(QStringLiteral("folder.dxf")), QStringLiteral("cannot open the file"), 0);
    if (geteuid() == 0) {
        // Permissions do not stop root; a file whose reading fails does.
        add(QStringLiteral("unreadable"), QStringLiteral("/proc/self/mem"), QStringLiteral("cannot read the file"), 0);
    } else {
        const QString locked = folder.write(QStringLiteral("locked.dxf"), EntitiesDxf(""));
        QFile::setPermissions(locked, QFileDevice::Permissions());
        add(QStringLiteral("unreadable"), locked, QStringLiteral("cannot open the file"), 0);
    }
    add(QStringLiteral("empty"), folder.write(QStringLiteral("empty.dxf"), QByteArray()),
        QStringLiteral("unexpected end of file"), 0);
    add(QStringLiteral("binaryDxf"),
        folder.write(QStringLiteral("binary.dxf"), QByteArray("AutoCAD Binary DXF\r\n\x1a\0\0\x02SECTION\0", 32)),
        QStringLiteral("binary DXF"), 0);
    add(QStringLiteral("notText"), folder.write(QStringLiteral("picture.dxf"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
        QStringLiteral("not a text DXF file"), 3);

    const QByteArray head = "0\nSECTION\n2\nENTITIES\n";
    for (const Kind &k : kinds()) {
        // Cut after the marker and the next code: the file ends inside the entity.
        const qsizetype afterMarker = k.body.indexOf(QByteArray("\n") + k.marker + "\n") + qsizetype(qstrlen(k.marker)) + 2;
        const qsizetype afterCode = k.body.indexOf('\n', afterMarker) + 1;
        const QByteArray truncated = head + k.body.left(afterCode);
        add(QStringLiteral("truncated_%1").arg(QLatin1String(k.name)),
            folder.write(QStringLiteral("truncated_%1.dxf").arg(QLatin1String(k.name)), truncated),
            QStringLiteral("unexpected end of file"), lineCount(truncated));
    }

    const QByteArray textX = EntitiesDxf(entity("LINE", "AcDbLine", "10\nleft\n20\n2\n30\n0\n11\n4\n21\n5\n31\n0\n"));
    add(QStringLiteral("textCoordinate"), folder.write(QStringLiteral("text.dxf"), textX), QStringLiteral("\"left\""), 18);
    add(QStringLiteral("nan"), folder.write(QStringLiteral("nan.dxf"), EntitiesDxf(entity("POINT", "AcDbPoint", "10\nnan\n20\n3\n30\n0\n"))),
        QStringLiteral("\"nan\""), 18);
    add(QStringLiteral("inf"), folder.write(QStringLiteral("inf.dxf"), EntitiesDxf(entity("CIRCLE", "AcDbCircle", "10\n1\n20\ninf\n30\n0\n40\n1\n"))),
        QStringLiteral("\"inf\""), -1);
    add(QStringLiteral("hugeLine"), folder.write(QStringLiteral("hugeline.dxf"), EntitiesDxf(entity("LINE", "AcDbLine", "10\n1e308\n20\n2\n11\n4\n21\n5\n0\n"))),
        QStringLiteral("overflow"), -1);
    add(QStringLiteral("hugePoint"), folder.write(QStringLiteral("hugepoint.dxf"), EntitiesDxf(entity("POINT", "AcDbPoint", "10\n1e308\n20\n3\n30\n0\n"))),
        QStringLiteral("beyond any picture size"), 0);
    add(QStringLiteral("textHeightHuge"),
        folder.write(QStringLiteral("textheighthuge.dxf"), EntitiesDxf(entity("TEXT", "AcDbText", "10\n1\n20\n1\n40\n1e30\n1\nHuge\n"))),
        QStringLiteral("the picture would be"), 0);

    // Block references that cannot be drawn: a scale beyond any number, a vast spaced array, a BLOCKS
    // section that ends in the middle of a definition.
    const QByteArray lineBlock = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n"
                                 "0\nENDBLK\n0\nENDSEC\n";
    add(QStringLiteral("insertHugeScale"),
        folder.write(QStringLiteral("hugescale.dxf"), lineBlock + EntitiesDxf("0\nINSERT\n2\nA\n41\n1e300\n42\n1e300\n")),
        QStringLiteral("overflow"), 14); // the block's line that overflows
    add(QStringLiteral("insertHugeArray"),
        folder.write(QStringLiteral("hugearray.dxf"),
                     lineBlock + EntitiesDxf("0\nINSERT\n2\nA\n70\n1000000\n71\n1000000\n44\n2\n45\n2\n")),
        QStringLiteral("smaller multiplier"), 0);
    const QByteArray cutBlocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n10\n0\n20\n0\n0\nLINE\n10\n0\n";
    add(QStringLiteral("blocksCutOff"), folder.write(QStringLiteral("cutblocks.dxf"), cutBlocks),
        QStringLiteral("unexpected end of file"), lineCount(cutBlocks));

    QByteArray all;
    for (const Kind &k : kinds())
        all += k.body;
    const QString good = folder.write(QStringLiteral("good.dxf"), EntitiesDxf(all));
    struct SettingRow
    {
        const char *name, *multiplier, *width, *margin, *cause;
        qint64 line;       // a wrong setting names no line; coordinates that overflow do
        const char *usage; // the converter's command line refuses the setting with this, before converting
    };
    const SettingRow settings[] = {
        {"multiplierHuge", "1e300", "1", "0", "smaller multiplier", -1, nullptr},
        {"multiplierText", "abc", "1", "0", "the DXF multiplier \"abc\" is not a number", 0,
         "--multiplier takes a number greater than 0, not \"abc\""},
        {"multiplierZero", "0", "1", "0", "greater than 0", 0, "--multiplier takes a number greater than 0, not \"0\""},
        {"multiplierNegative", "-1", "1", "0", "greater than 0", 0, "--multiplier takes a number greater than 0, not \"-1\""},
        {"widthZero", "17.8", "0", "0", "draw width 0 is out of range", 0,
         "--width takes a number of pixels from 1 to 32767, not \"0\""},
        {"widthNegative", "17.8", "-1", "0", "draw width -1 is out of range", 0,
         "--width takes a number of pixels from 1 to 32767, not \"-1\""},
        {"widthTooLarge", "17.8", "32768", "0", "draw width 32768 is out of range", 0,
         "--width takes a number of pixels from 1 to 32767, not \"32768\""},
        {"widthHuge", "17.8", "2.5e9", "0", "is out of range", 0,
         "--width takes a number of pixels from 1 to 32767, not \"2.5e9\""},
        {"marginText", "17.8", "1", "wide", "the margin \"wide\" is not a number", 0,
         "--margin takes a number of per cent, 0 or more, not \"wide\""},
        {"marginHuge", "17.8", "1", "1e9", "try a smaller multiplier or margin", 0, nullptr},
    };
    for (const SettingRow &s : settings) {
        BadInput *row = add(QString::fromLatin1(s.name), good, QString::fromLatin1(s.cause), s.line);
        row->multiplier = QString::fromLatin1(s.multiplier);
        row->width = QString::fromLatin1(s.width);
        row->margin = QString::fromLatin1(s.margin);
        if (reach == BadInputReach::CommandLine && s.usage) {
            row->cause = QString::fromLatin1(s.usage);
            row->place.clear();
            row->exitCode = 2;
        }
    }

    // Odd structures that a CAD program still opens: a bounded picture, no message. They come last, as
    // the window keeps what they draw.
    struct OddRow
    {
        const char *name;
        QByteArray dxf;
        QStringList options; // the converter's, beyond the settings
        QSize size = {};     // the converter's picture, where it matters
    };
    const QByteArray layerTwice = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n70\n0\n62\n7\n"
                                  "0\nLAYER\n2\nA\n70\n1\n62\n-3\n0\nENDTAB\n0\nENDSEC\n";
    auto lineBlockEntities = [&](const QByteArray &entities) { return lineBlock + EntitiesDxf(entities); };
    // Splines and hatches that would take without end, or that no curve can be made of: a million control
    // points, a million boundary edges.
    QByteArray millionPoints = "0\nSPLINE\n8\n0\n100\nAcDbSpline\n70\n8\n71\n3\n73\n1000000\n";
    for (int i = 0; i < 1000000; ++i)
        millionPoints += "10\n" + QByteArray::number(i * 1e-5) + (i % 2 ? "\n20\n1\n" : "\n20\n0\n");
    QByteArray millionEdges = "0\nHATCH\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n2\nANSI31\n70\n0\n71\n0\n91\n1\n"
                              "92\n3\n72\n0\n73\n1\n93\n1000000\n";
    for (int i = 0; i < 1000000; ++i) {
        const double turn = 2 * std::numbers::pi * i / 1000000;
        millionEdges += "10\n" + QByteArray::number(5 + 5 * std::cos(turn), 'g', 10) + "\n20\n" +
                        QByteArray::number(5 + 5 * std::sin(turn), 'g', 10) + "\n";
    }
    millionEdges += "97\n0\n75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n"
                    "53\n45\n43\n0\n44\n0\n45\n-0.7071\n46\n0.7071\n79\n0\n98\n0\n";
    const QByteArray bezierOf31 = [] {
        QByteArray e = "0\nSPLINE\n100\nAcDbSpline\n70\n8\n71\n30\n73\n31\n";
        for (int i = 0; i < 31; ++i)
            e += "10\n" + QByteArray::number(i) + (i % 2 ? "\n20\n1\n" : "\n20\n0\n");
        return e;
    }();
    const QByteArray tooDense = "0\nHATCH\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n2\nUSER\n70\n0\n71\n0\n91\n1\n"
                                "92\n3\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n10\n20\n0\n10\n10\n20\n10\n10\n0\n20\n10\n"
                                "97\n0\n75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n"
                                "53\n45\n43\n0\n44\n0\n45\n-7e-10\n46\n7e-10\n79\n0\n98\n0\n";
    const QByteArray layerColour = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nODD\n70\n0\n62\n1000\n"
                                   "0\nLAYER\n2\nNEGATIVE\n70\n0\n62\n1\n420\n-7\n0\nENDTAB\n0\nENDSEC\n";
    const QStringList drawingColours = {QStringLiteral("--colors"), QStringLiteral("drawing")};
    // Linetypes that draw nothing sensible, or far too much: a pattern of no length, a million elements, a
    // pattern of a millionth on a line of a million units, scales below 0 or no number; line weights beyond
    // any a drawing may give; names that no record has.
    auto linetypes = [](const QByteArray &records) {
        return "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n" + records + "0\nENDTAB\n0\nENDSEC\n";
    };
    QByteArray millionElements = "0\nLTYPE\n2\nMANY\n70\n0\n72\n65\n73\n1000000\n";
    for (int i = 0; i < 1000000; ++i)
        millionElements += i % 2 ? "49\n-0.001\n74\n0\n" : "49\n0.002\n74\n0\n";
    const QByteArray linetypeTable =
        linetypes("0\nLTYPE\n2\nZERO\n70\n0\n72\n65\n73\n2\n40\n0\n49\n0\n74\n0\n49\n-0\n74\n0\n"
                  "0\nLTYPE\n2\nFINE\n70\n0\n72\n65\n73\n2\n40\n0.000002\n49\n0.000001\n49\n-0.000001\n"
                  "0\nLTYPE\n2\nDASHED\n70\n0\n72\n65\n73\n2\n40\n0.75\n49\n0.5\n49\n-0.25\n" +
                  millionElements);
    const QByteArray badScaleHeader = "0\nSECTION\n2\nHEADER\n9\n$LTSCALE\n40\n-3\n9\n$LWDISPLAY\n290\n1\n0\nENDSEC\n";
    // Texts in linetypes that have nothing to draw, or far too much: no text, a height of a million units or none,
    // a turn and an offset beyond any picture, a style handle that names nothing.
    const auto textElement = [](const QByteArray &codes) {
        return "73\n3\n49\n2\n74\n0\n49\n-1\n74\n2\n75\n0\n" + codes + "49\n-1\n74\n0\n";
    };
    const QByteArray textLinetypes =
        linetypes("0\nLTYPE\n2\nNOTEXT\n70\n0\n72\n65\n" + textElement("340\nFFFF\n46\n0.5\n50\n0\n") +
                  "0\nLTYPE\n2\nHUGE\n70\n0\n72\n65\n" + textElement("340\n0\n46\n1000000\n9\nBIG\n") +
                  "0\nLTYPE\n2\nNOHEIGHT\n70\n0\n72\n65\n" + textElement("46\n0\n9\nZ\n") +
                  "0\nLTYPE\n2\nBELOW\n70\n0\n72\n65\n" + textElement("46\n-4\n9\nN\n") +
                  "0\nLTYPE\n2\nFARAWAY\n70\n0\n72\n65\n" +
                  textElement("74\n11\n46\n1e300\n50\n1e308\n44\n1e308\n45\n-1e308\n9\nFAR\n") +
                  "0\nLTYPE\n2\nSHAPES\n70\n0\n72\n65\n" + textElement("74\n4\n75\n99999\n46\n1e300\n"));
    QByteArray textLinetypeEntities;
    for (const char *name : {"NOTEXT", "HUGE", "NOHEIGHT", "BELOW", "FARAWAY", "SHAPES"})
        textLinetypeEntities += QByteArray("0\nLINE\n6\n") + name + "\n10\n0\n20\n1\n11\n20\n21\n3\n0\nCIRCLE\n6\n" +
                                name + "\n10\n10\n20\n10\n40\n5\n0\nARC\n6\n" + name +
                                "\n10\n10\n20\n10\n40\n8\n50\n10\n51\n200\n0\nLWPOLYLINE\n6\n" + name +
                                "\n90\n3\n70\n128\n10\n0\n20\n0\n10\n9\n20\n0\n42\n0.5\n10\n9\n20\n9\n";
    const OddRow odd[] = {
        // A table without its block; leader texts of a long value, a style handle that names
        // nothing, and a context that never closes; a definition with no tag.
        {"tablesLeadersAndDefinitionsOdd",
         EntitiesDxf("0\nACAD_TABLE\n8\n0\n2\n*T9\n10\n1\n20\n1\n100\nAcDbTable\n2\nX\n"
                     "0\nMULTILEADER\n8\n0\n300\nCONTEXT_DATA{\n41\n0.001\n290\n1\n304\n" + QByteArray(65000, 'W') +
                     "\n12\n1\n22\n1\n340\nFFFF\n301\n}\n"
                     "0\nMULTILEADER\n8\n0\n300\nCONTEXT_DATA{\n290\n1\n41\n1\n304\n\\P\\P{\\H9x;\n302\nLEADER{\n"
                     "0\nATTDEF\n8\n0\n40\n1\n1\nvalue\n3\nPrompt\n"
                     "0\nLINE\n11\n2\n21\n2\n")},
        // A byte-order mark before the first group code, as editors that save UTF-8 put it.
        {"byteOrderMark", "\xEF\xBB\xBF" + EntitiesDxf("0\nLINE\n10\n0\n20\n0\n11\n3\n21\n3\n")},
        {"vertexWithoutPolyline", EntitiesDxf("0\nVERTEX\n8\n0\n10\n1\n20\n1\n0\nLINE\n10\n0\n20\n0\n11\n3\n21\n3\n")},
        {"seqendMissing", EntitiesDxf("0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n0\nVERTEX\n10\n1\n20\n1\n0\nVERTEX\n10\n4\n20\n2\n")},
        {"meshNoVertices", EntitiesDxf("0\nPOLYLINE\n66\n1\n70\n16\n71\n0\n72\n0\n0\nSEQEND\n")},
        {"meshHugeCounts", EntitiesDxf("0\nPOLYLINE\n66\n1\n70\n16\n71\n1000000000\n72\n1000000000\n"
                                       "0\nVERTEX\n70\n64\n10\n1\n20\n1\n0\nVERTEX\n70\n64\n10\n2\n20\n3\n0\nSEQEND\n")},
        {"xlineZeroDirection", EntitiesDxf("0\nXLINE\n10\n1\n20\n1\n11\n0\n21\n0\n0\nLINE\n11\n2\n21\n2\n")},
        {"layerTwice", layerTwice + EntitiesDxf("0\nLINE\n8\nA\n11\n2\n21\n2\n0\nLINE\n8\nB\n11\n3\n21\n1\n")},
        {"recursiveBlocks", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n0\nLINE\n11\n1\n21\n1\n0\nINSERT\n2\nB\n0\nENDBLK\n"
                            "0\nBLOCK\n2\nB\n0\nINSERT\n2\nA\n10\n1\n0\nENDBLK\n0\nENDSEC\n" + EntitiesDxf("0\nINSERT\n2\nA\n")},
        {"vastArrayInOnePlace", lineBlockEntities("0\nINSERT\n2\nA\n70\n1000000\n71\n1000000\n")},
        {"missingBlock", EntitiesDxf("0\nINSERT\n2\nNOWHERE\n0\nLINE\n11\n1\n21\n1\n")},
        {"insertZeroScale", lineBlockEntities("0\nINSERT\n2\nA\n41\n0\n42\n0\n0\nLINE\n11\n1\n21\n1\n")},
        {"splineMillionPoints", EntitiesDxf(millionPoints)},
        {"splineDegree30", EntitiesDxf(bezierOf31)},
        {"splineKnotsOutOfOrder", EntitiesDxf("0\nSPLINE\n100\nAcDbSpline\n70\n8\n71\n3\n72\n8\n73\n4\n"
                                              "40\n0\n40\n0\n40\n0\n40\n1\n40\n0.5\n40\n1\n40\n1\n40\n1\n"
                                              "10\n0\n20\n0\n10\n1\n20\n2\n10\n3\n20\n2\n10\n4\n20\n0\n")},
        {"splineTooFewPoints", EntitiesDxf("0\nSPLINE\n100\nAcDbSpline\n70\n8\n71\n3\n72\n6\n73\n2\n"
                                           "40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n10\n0\n20\n0\n10\n4\n20\n1\n")},
        {"hatchMillionEdges", EntitiesDxf(millionEdges)},
        {"hatchPatternTooDense", EntitiesDxf(tooDense)},
        // Colours that name nothing, drawn in the drawing's own colours: by block at the top level, by layer
        // on a layer whose colour is out of range or that has no row, numbers beyond the palette, a
        // negative true colour.
        {"colorByBlockAtTheTop", EntitiesDxf("0\nLINE\n62\n0\n11\n2\n21\n2\n"), drawingColours},
        {"colorByLayer", layerColour + EntitiesDxf("0\nLINE\n8\nODD\n62\n256\n11\n2\n21\n2\n0\nLINE\n8\nNONE\n"
                                                  "62\n256\n11\n3\n21\n1\n0\nLINE\n8\nNEGATIVE\n11\n1\n21\n3\n"),
         drawingColours},
        {"colorBeyondThePalette", EntitiesDxf("0\nLINE\n62\n1000\n11\n2\n21\n2\n0\nLINE\n62\n-5\n11\n3\n21\n1\n"),
         drawingColours},
        {"trueColorNegative", EntitiesDxf("0\nLINE\n420\n-1\n11\n2\n21\n2\n0\nLINE\n420\n-2147483648\n11\n3\n21\n1\n"),
         drawingColours},
        {"textHeightZero", EntitiesDxf(text("40\n0\n1\nzero\n") + mtext("40\n0\n1\nzero\n"))},
        {"textHeightNegative", EntitiesDxf(text("40\n-1\n1\nbelow\n") + mtext("40\n-1\n1\nbelow\n"))},
        {"textLong", EntitiesDxf(text("40\n0.001\n1\n" + QByteArray(65000, 'W') + "\n") +
                                 mtext("40\n0.001\n3\n" + QByteArray(65000, 'W') + "\n1\n" + QByteArray(65000, 'W') + "\n"))},
        {"textInvalidUtf8", header("AC1032", "ANSI_1252") +
                                EntitiesDxf(text("40\n1\n1\n\xFF\xFE abc \xC3\n") + mtext("40\n1\n1\n\xC3\x28\xE9\n"))},
        {"textLegacyCodePage", header("AC1015", "ANSI_1252") + EntitiesDxf(text("40\n1\n1\ncaf\xE9\n"))},
        {"textUnknownFonts",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n"
         "0\nSTYLE\n2\nA\n70\n0\n3\nnosuch.shx\n0\nSTYLE\n2\nB\n70\n0\n3\nnosuch.ttf\n"
         "0\nSTYLE\n2\nC\n70\n0\n3\nNo Such Family\n0\nENDTAB\n0\nENDSEC\n" +
             EntitiesDxf(text("7\nA\n40\n1\n1\nshape\n") + text("7\nB\n40\n1\n1\noutline\n") +
                         text("7\nnone\n40\n1\n1\nno style\n") +
                         mtext("7\nC\n40\n1\n1\n{\\Fnosuch.shx;x}{\\fNo Such|b1|i1;y}\n"))},
        {"mtextCodesCutOff", EntitiesDxf(mtext("40\n1\n1\n{\\fArial|b1;\\H2.5\n") + mtext("40\n1\n1\n\\S1/\n") +
                                         mtext("40\n1\n1\nend\\\n") + mtext("40\n1\n1\n{{{{\\P\\P\n") +
                                         mtext("40\n1\n1\n\\U+\\M+1%%\n") + mtext("40\n1\n3\n\\H\n1\n3;x\n"))},
        {"linetypeZeroLength", linetypeTable + EntitiesDxf("0\nLINE\n6\nZERO\n11\n20\n21\n3\n0\nCIRCLE\n6\nZERO\n10\n5\n20\n5\n40\n3\n")},
        {"linetypeMillionElements", linetypeTable + EntitiesDxf("0\nLINE\n6\nMANY\n11\n20\n21\n3\n0\nARC\n6\nMANY\n10\n5\n20\n5\n40\n3\n50\n0\n51\n270\n")},
        {"linetypeScalesBelowZeroOrNoNumber",
         badScaleHeader + linetypeTable +
             EntitiesDxf("0\nLINE\n6\nDASHED\n48\n-1\n11\n20\n21\n3\n0\nLINE\n6\nDASHED\n48\n-1e-300\n11\n3\n21\n20\n"
                         "0\nLINE\n6\nDASHED\n48\n1e308\n11\n9\n21\n9\n0\nLINE\n6\nDASHED\n48\n0\n11\n1\n21\n9\n")},
        {"linetypeUnknown", linetypeTable + EntitiesDxf("0\nLINE\n6\nNOSUCH\n11\n20\n21\n3\n0\nLINE\n6\nBYBLOCK\n11\n3\n21\n20\n")},
        {"linetypeTextsOdd", textLinetypes + EntitiesDxf(textLinetypeEntities)},
        {"lineWeightHuge", badScaleHeader + EntitiesDxf("0\nLINE\n370\n1000000\n11\n20\n21\n3\n0\nLINE\n370\n-1000000\n11\n3\n21\n20\n")},
        // Vast, dense arrays of a block that draws nothing anywhere: missing, or containing itself.
        {"missingBlockVastArray", EntitiesDxf("0\nINSERT\n2\nNOWHERE\n70\n10000\n71\n10000\n44\n0.001\n45\n0.001\n"
                                              "0\nLINE\n11\n1\n21\n1\n")},
        // Units the drawing names wrongly: the next source of the unit holds, else millimetres.
        {"unknownUnitInTheHeader", "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n99\n9\n$MEASUREMENT\n70\n-4\n"
                                   "9\n$FILLMODE\n70\n1e30\n0\nENDSEC\n" +
                                       EntitiesDxf("0\nLINE\n11\n2\n21\n2\n")},
        // Circles and arcs of radius 0 at the origin, far from the line: they draw nothing, and the fitted
        // picture holds just the line, 10 x 5 units at 17.8 and two pixels all round.
        {"radiusZero", EntitiesDxf("0\nARC\n10\n0\n20\n0\n40\n0\n50\n0\n51\n90\n0\nCIRCLE\n10\n0\n20\n0\n40\n0\n"
                                   "0\nCIRCLE\n10\n-50\n20\n-50\n40\n-0.0\n0\nLINE\n10\n100\n20\n100\n11\n110\n21\n105\n"),
         {QStringLiteral("--fit")}, QSize(182, 93)},
        {"recursiveBlockVastArray", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nS\n0\nLINE\n11\n1\n21\n1\n0\nINSERT\n2\nS\n"
                                    "70\n10000\n71\n10000\n44\n0.001\n45\n0.001\n0\nENDBLK\n0\nENDSEC\n" +
                                        EntitiesDxf("0\nINSERT\n2\nS\n")},
    };
    // A scale that is no number ends with the reader's message, naming its line.
    const QByteArray nanScale = linetypeTable + EntitiesDxf("0\nLINE\n6\nDASHED\n48\nnan\n11\n3\n21\n20\n");
    add(QStringLiteral("linetypeScaleNaN"), folder.write(QStringLiteral("linetypeScaleNaN.dxf"), nanScale),
        QStringLiteral("type mismatch: expected a number, found \"nan\""),
        lineCount(nanScale.left(nanScale.indexOf("nan\n"))) + 1);
    // So does a text's turn that is no number.
    const QByteArray nanTurn = linetypes("0\nLTYPE\n2\nTURN\n70\n0\n72\n65\n" +
                                         textElement("50\nnan\n9\nT\n")) +
                               EntitiesDxf("0\nLINE\n6\nTURN\n11\n3\n21\n20\n");
    add(QStringLiteral("linetypeTextTurnNaN"), folder.write(QStringLiteral("linetypeTextTurnNaN.dxf"), nanTurn),
        QStringLiteral("type mismatch: expected a number, found \"nan\""),
        lineCount(nanTurn.left(nanTurn.indexOf("nan\n"))) + 1);
    // A million units of line under a pattern of a millionth, at a multiplier that makes it 20,000 pixels:
    // drawn continuous, as the pattern is far below a pixel, in bounded time.
    BadInput *vastLine = add(QStringLiteral("linetypeFineOnAVastLine"),
                             folder.write(QStringLiteral("linetypeFineOnAVastLine.dxf"),
                                          linetypeTable + EntitiesDxf("0\nLINE\n6\nFINE\n10\n-500000\n20\n1\n11\n"
                                                                      "500000\n21\n2\n0\nCIRCLE\n6\nDASHED\n10\n0\n"
                                                                      "20\n0\n40\n1000\n")),
                             QString(), -1);
    vastLine->converts = true;
    vastLine->multiplier = QStringLiteral("0.02");
    // Layouts: each sheet drawn as plotted, with viewports that show nothing, too many viewports, a clip
    // boundary that names nothing, no plot settings, a block that is not there.
    const QStringList sheetA = {QStringLiteral("--layout"), QStringLiteral("Sheet A")};
    const QByteArray model = "0\nLINE\n8\n0\n10\n-5\n20\n0\n11\n5\n21\n0\n";
    auto sheet = [&](const QByteArray &paper, const QByteArray &plot = SheetDrawing::PlotSettingsCodes(100, 50)) {
        SheetDrawing d;
        d.model = model;
        d.sheetA = paper;
        d.plotA = plot;
        return d.dxf();
    };
    QByteArray manyViewports;
    for (int i = 0; i < 10000; ++i)
        manyViewports += SheetViewport(i % 100, i / 200.0, 1, 0.5, 0, 0, 10);
    const OddRow sheets[] = {
        {"layoutViewportSizeZero", sheet(SheetViewport(50, 25, 0, 0, 0, 0, 10)), sheetA},
        {"layoutViewHeightZero", sheet(SheetViewport(50, 25, 40, 20, 0, 0, 0)), sheetA},
        {"layoutViewHeightNegative", sheet(SheetViewport(50, 25, 40, 20, 0, 0, -10)), sheetA},
        {"layoutScaleBeyondDoubles", sheet(SheetViewport(50, 25, 40, 1e300, 0, 0, 1e-300)), sheetA},
        {"layoutViewportHuge", sheet(SheetViewport(1e300, -1e300, 1e305, 1e305, 1e300, 1e300, 1e-5)), sheetA},
        {"layoutTenThousandViewports", sheet(manyViewports), sheetA},
        {"layoutClipBoundaryNamesNothing", sheet(SheetViewport(50, 25, 40, 20, 0, 0, 10, "90\n65536\n340\nFFFF\n")), sheetA},
        {"layoutWithoutPlotSettings", sheet(SheetViewport(50, 25, 40, 20, 0, 0, 10), QByteArray()), sheetA},
        {"layoutMissingBlock", sheet("0\nINSERT\n67\n1\n8\n0\n2\nNOWHERE\n10\n1\n20\n1\n" +
                                     SheetViewport(50, 25, 40, 20, 0, 0, 10)), sheetA},
        {"layoutSheetWithoutItsBlock", sheet(QByteArray()), {QStringLiteral("--layout"), QStringLiteral("Sheet B")}},
    };
    for (const OddRow &o : sheets) {
        BadInput *row = add(QString::fromLatin1(o.name), folder.write(QString::fromLatin1(o.name) + QStringLiteral(".dxf"), o.dxf),
                            QString(), -1);
        row->converts = true;
        row->options = o.options;
    }

    for (const OddRow &o : odd) {
        BadInput *row = add(QString::fromLatin1(o.name), folder.write(QString::fromLatin1(o.name) + QStringLiteral(".dxf"), o.dxf),
                            QString(), -1);
        row->converts = true;
        row->options = o.options;
        row->size = o.size;
    }

    if (reach == BadInputReach::OpenCommand)
        return rows;

    // Streams: what they carry is read once, and the message names them, not a copy.
    const QString fifo = folder.path(QStringLiteral("fifo.dxf"));
    ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
    const QByteArray truncated = head + kinds().front().body.chopped(2); // ends after a group code
    BadInput *fifoRow = add(QStringLiteral("fifo"), fifo, QStringLiteral("unexpected end of file"), lineCount(truncated));
    fifoRow->feed = BadInput::Feed::Fifo;
    fifoRow->fed = truncated;
    BadInput *stdinRow = add(QStringLiteral("emptyStandardInput"), QStringLiteral("-"), QStringLiteral("unexpected end of file"), 0);
    stdinRow->feed = BadInput::Feed::StandardInput;
    stdinRow->place = QStringLiteral("(standard input)");

    // Outputs that are no regular file: each stays what it was.
    auto addOutput = [&](const QString &name, const QString &output, const QString &cause) {
        BadInput *row = add(name, good, cause, 0);
        row->output = row->place = output;
        return row;
    };
    const QString folderOutput = folder.path(QStringLiteral("taken.bmp"));
    QDir().mkpath(folderOutput);
    addOutput(QStringLiteral("outputIsAFolder"), folderOutput, QStringLiteral("cannot write the picture: it is a folder"));
    struct stat full;
    if (::stat("/dev/full", &full) == 0 && S_ISCHR(full.st_mode))
        addOutput(QStringLiteral("fullDevice"), QStringLiteral("/dev/full"), QStringLiteral("cannot write the picture: No space left on device"));

    // Usage errors.
    addOutput(QStringLiteral("unknownExtension"), folder.path(QStringLiteral("picture.jpgx")),
              QStringLiteral("unknown picture format \"jpgx\""))
        ->exitCode = 2;
    BadInput *noJobs = add(QStringLiteral("noJobs"), good, QStringLiteral("--jobs takes a whole number of 1 or more"), 0);
    noJobs->options = {QStringLiteral("-j"), QStringLiteral("0")};
    noJobs->place.clear();
    noJobs->exitCode = 2;
    BadInput *unknownUnit = add(QStringLiteral("unknownUnit"), good, QStringLiteral("--units takes one of"), 0);
    unknownUnit->options = {QStringLiteral("--units"), QStringLiteral("furlong")};
    unknownUnit->place.clear();
    unknownUnit->exitCode = 2;
    // Layouts the window does not draw yet. A sheet larger than any picture: the message says to take a smaller multiplier.
    add(QStringLiteral("layoutPaperHuge"),
        folder.write(QStringLiteral("layoutPaperHuge.dxf"), sheet(QByteArray(), SheetDrawing::PlotSettingsCodes(1e300, 1e300))),
        QStringLiteral("smaller multiplier"), 0)
        ->options = sheetA;

    // A print scale near 0: the sheet is vast, its paper and so its picture as ever.
    BadInput *tinyPrint = add(QStringLiteral("layoutPrintScaleTiny"),
                              folder.write(QStringLiteral("layoutPrintScaleTiny.dxf"),
                                           sheet(SheetViewport(50, 25, 40, 20, 0, 0, 10), SheetDrawing::PlotSettingsCodes(100, 50, "142\n1e-300\n143\n1\n"))),
                              QString(), -1);
    tinyPrint->converts = true;
    tinyPrint->multiplier = QStringLiteral("1");
    tinyPrint->options = sheetA;
    // A sheet is plotted at its own print scale: model space's plot scale is a usage error with it.
    BadInput *sheetScale = add(QStringLiteral("layoutWithPlotScale"), good, QStringLiteral("--scale is for model space only"), 0);
    sheetScale->options = sheetA + QStringList{QStringLiteral("--scale"), QStringLiteral("1:50")};
    sheetScale->place.clear();
    sheetScale->exitCode = 2;

    BadInput *unknownLayout = add(QStringLiteral("layoutUnknown"), folder.path(QStringLiteral("layoutWithoutPlotSettings.dxf")),
                                  QStringLiteral("its layouts are: Model, Sheet A, Sheet B"), 0);
    unknownLayout->options = {QStringLiteral("--layout"), QStringLiteral("Sheet C")};
    BadInput *noSize = add(QStringLiteral("sizeZero"), good, QStringLiteral("--size takes the picture's width and height"), 0);
    noSize->options = {QStringLiteral("--size"), QStringLiteral("0x0")};
    noSize->place.clear();
    noSize->exitCode = 2;
    // A margin below 0 would crop the drawing: no conversion of the converter's takes it.
    BadInput *negativeMargin = add(QStringLiteral("marginNegative"), good,
                                   QStringLiteral("--margin takes a number of per cent, 0 or more, not \"-30\""), 0);
    negativeMargin->margin = QStringLiteral("-30");
    negativeMargin->place.clear();
    negativeMargin->exitCode = 2;
    BadInput *emptyFormat = add(QStringLiteral("formatEmpty"), good, QStringLiteral("--format takes a name, not an empty text"), 0);
    emptyFormat->options = {QStringLiteral("--format"), QString()};
    emptyFormat->place.clear();
    emptyFormat->exitCode = 2;
    return rows;
}
