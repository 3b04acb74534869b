#include "batch_converter.h"
#include "converter_run.h"
#include "sheet_drawing.h"
#include "test_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
const QByteArray paperLine = "0\nLINE\n67\n1\n8\n0\n100\nAcDbLine\n10\n10\n20\n10\n11\n20\n21\n10\n";
const QByteArray sheetLine = "0\nLINE\n8\n0\n100\nAcDbLine\n10\n10\n20\n20\n11\n20\n21\n20\n";

// Sheet A (100 x 50 mm) holds a line at y 10 from x 10 to 20, Sheet B (60 x 30 mm) one at y 20.
QByteArray twoSheets()
{
    SheetDrawing d;
    d.sheetA = paperLine;
    d.sheetB = sheetLine;
    d.plotB = SheetDrawing::PlotSettingsCodes(60, 30);
    return d.dxf();
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sheet A with a model circle and a cross through a viewport of 40 x 20 mm at (50, 25), turned 30 degrees,
// and one through a viewport that is off.
QByteArray sheetWithViewports()
{
    SheetDrawing d;
    d.model = "0\nCIRCLE\n8\n0\n100\nAcDbCircle\n10\n0\n20\n0\n40\n4\n"
              "0\nLINE\n8\nWALLS\n100\nAcDbLine\n10\n-9\n20\n-9\n11\n9\n21\n9\n"
              "0\nLINE\n8\nWALLS\n100\nAcDbLine\n10\n-9\n20\n9\n11\n9\n21\n-9\n";
    d.sheetA = paperLine + SheetViewport(50, 25, 40, 20, 0, 0, 10, "51\n30\n") +
               SheetViewport(80, 40, 10, 10, 0, 0, 10, "68\n0\n");
    return d.dxf();
}
} // namespace

TEST(Layouts, OneLayoutIsPlottedOnItsPaper)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("plan.dxf"), twoSheets());
    const QString bmp = folder.path(QStringLiteral("plan.bmp"));
    const ConverterRun run = RunConverter({QStringLiteral("--layout"), QStringLiteral("SHEET A"), QStringLiteral("-m"),
                                           QStringLiteral("1"), QStringLiteral("-o"), bmp, dxf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const BmpPicture pic = ReadBmp(bmp);
    EXPECT_EQ(pic.width, 100);
    EXPECT_EQ(pic.height, 50);
    // Paper y 10 is the row 40 from the top.
    EXPECT_EQ(pic.at(15, 40), 0xFFFFFFu);
    EXPECT_EQ(pic.at(15, 30), 0x000000u);
}

TEST(Layouts, AllWritesOnePicturePerSheetNamedAfterIt)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("plan.dxf"), twoSheets());
    const QString out = folder.path(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(out));
    const ConverterRun run = RunConverter({QStringLiteral("--layout"), QStringLiteral("all"), QStringLiteral("-m"),
                                           QStringLiteral("1"), QStringLiteral("-d"), out, dxf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{"plan-Sheet A.bmp", "plan-Sheet B.bmp"}));
    const BmpPicture b = ReadBmp(QDir(out).filePath(QStringLiteral("plan-Sheet B.bmp")));
    EXPECT_EQ(b.width, 60);
    EXPECT_EQ(b.height, 30);
    EXPECT_EQ(b.at(15, 10), 0xFFFFFFu);

    // With -o, the output's stem takes the layout's name.
    const QString named = folder.path(QStringLiteral("sheet.png"));
    const ConverterRun withOutput = RunConverter({QStringLiteral("--layout"), QStringLiteral("all"), QStringLiteral("-m"),
                                                  QStringLiteral("1"), QStringLiteral("-o"), named, dxf});
    ASSERT_EQ(withOutput.exitCode, 0) << withOutput.err.toStdString();
    EXPECT_TRUE(QFile::exists(folder.path(QStringLiteral("sheet-Sheet A.png"))));
    EXPECT_TRUE(QFile::exists(folder.path(QStringLiteral("sheet-Sheet B.png"))));
}

TEST(Layouts, ListPrintsModelFirstAndNamesEachInputWhenThereAreSeveral)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("plan.dxf"), twoSheets());
    const QString bare = folder.write(QStringLiteral("bare.dxf"), EntitiesDxf(paperLine));
    const ConverterRun one = RunConverter({QStringLiteral("--list-layouts"), dxf});
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_EQ(one.out, QByteArray("Model\nSheet A\nSheet B\n"));
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("plan.bmp"))));

    const ConverterRun two = RunConverter({QStringLiteral("--list-layouts"), dxf, bare});
    ASSERT_EQ(two.exitCode, 0) << two.err.toStdString();
    EXPECT_EQ(two.out, (dxf + ": Model\n" + dxf + ": Sheet A\n" + dxf + ": Sheet B\n" + bare + ": Model\n").toUtf8());
}

TEST(Layouts, AnUnknownNameFailsNamingTheLayoutsThereAre)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("plan.dxf"), twoSheets());
    const ConverterRun run = RunConverter({QStringLiteral("--layout"), QStringLiteral("Sheet C"), dxf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no layout \"Sheet C\"; its layouts are: Model, Sheet A, Sheet B")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("plan.bmp"))));

    const ConverterRun none = RunConverter({QStringLiteral("--layout"), QStringLiteral("all"),
                                            folder.write(QStringLiteral("bare.dxf"), EntitiesDxf(paperLine))});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("no paper-space layouts"))) << none.err.toStdString();
}

TEST(Layouts, OutputPathTakesTheLayoutsNameBeforeTheExtension)
{
    struct Case
    {
        const char *output, *layout, *expected;
    };
    const Case cases[] = {
        {"plan.png", "Sheet A", "plan-Sheet A.png"},
        {"out/plan.v2.bmp", "A1", "out/plan.v2-A1.bmp"},
        {"plan", "A1", "plan-A1"},
        {"plan.bmp", "a/b\\c", "plan-a_b_c.bmp"},
    };
    for (const Case &row : cases)
        EXPECT_EQ(LayoutOutputPath(QString::fromLatin1(row.output), QString::fromLatin1(row.layout)),
                  QString::fromLatin1(row.expected))
            << row.output;
}

// A layout drawn in strips of five rows is the very file drawn whole: the viewports' clips cut what the
// strips record.
TEST(Layouts, LayoutInStripsIsTheWholePictureByteForByte)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("plan.dxf"), sheetWithViewports());
    for (const QString &colours : {QStringLiteral("line"), QStringLiteral("drawing")}) {
        SCOPED_TRACE(colours.toStdString());
        const QString whole = folder.path(QStringLiteral("whole.bmp")), strips = folder.path(QStringLiteral("strips.bmp"));
        const QStringList args = {QStringLiteral("--layout"), QStringLiteral("Sheet A"), QStringLiteral("--dpi"),
                                  QStringLiteral("200"), QStringLiteral("--colors"), colours, dxf};
        const ConverterRun a = RunConverter(QStringList{QStringLiteral("-o"), whole} + args);
        const ConverterRun b = RunConverter(QStringList{QStringLiteral("-o"), strips} + args, {},
                                            {QStringLiteral("VANTOREL_TEST_STRIP_ROWS=5")});
        ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
        ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
        const QByteArray expected = contents(whole);
        const BmpPicture picture = ReadBmp(whole);
        ASSERT_EQ(picture.width, 787); // 100 mm at 200 dpi
        ASSERT_EQ(picture.height, 394);
        EXPECT_TRUE(contents(strips) == expected);
    }
}

// -v names the paper's unit and dpi, and the viewports whose model space is not drawn.
TEST(Layouts, VerboseTellsThePapersDpiAndTheViewportsNotDrawn)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("plan.dxf"), sheetWithViewports());
    const ConverterRun run = RunConverter({QStringLiteral("-v"), QStringLiteral("--layout"), QStringLiteral("Sheet A"),
                                           QStringLiteral("--dpi"), QStringLiteral("50.8"), QStringLiteral("-o"),
                                           folder.path(QStringLiteral("plan.bmp")), dxf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("paper unit mm (the layout's paper), 50.8 dpi"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("a viewport at 80, 40 is off; its model space is not drawn")))
        << run.err.toStdString();
    const BmpPicture picture = ReadBmp(folder.path(QStringLiteral("plan.bmp")));
    EXPECT_EQ(picture.width, 200);
    EXPECT_EQ(picture.height, 100);
}

// --size and --max-size size a sheet's paper (100 x 50 mm), or with --fit what it draws (the line of 10 mm
// and two pixels all round): the multiplier is pixels per paper unit, and -v tells the one chosen.
TEST(Layouts, SizeAndMaxSizeFitTheSheetsPaper)
{
    struct Case
    {
        const char *name;
        QStringList options;
        int width, height;
        bool chosen;
    };
    const Case cases[] = {
        {"size", {"--size", "800x600"}, 800, 400, true},
        {"sizeTall", {"--size", "300x600"}, 300, 150, true},
        {"maxSizeShrinks", {"-m", "20", "--max-size", "500"}, 500, 250, true},
        {"maxSizeKeepsWhatFits", {"-m", "2", "--max-size", "500"}, 200, 100, false},
        {"maxSizeKeepsTheDpi", {"--dpi", "25.4", "--max-size", "500"}, 100, 50, false},
        {"fitted", {"--fit", "--size", "104x104"}, 104, 4, true},
    };
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("plan.dxf"), twoSheets());
    for (const Case &row : cases) {
        const QString bmp = folder.path(QStringLiteral("plan.bmp"));
        const ConverterRun run = RunConverter(QStringList{QStringLiteral("-v"), QStringLiteral("--layout"),
                                                          QStringLiteral("Sheet A"), QStringLiteral("-o"), bmp} +
                                              row.options + QStringList{dxf});
        ASSERT_EQ(run.exitCode, 0) << row.name << ": " << run.err.toStdString();
        const BmpPicture pic = ReadBmp(bmp);
        EXPECT_EQ(pic.width, row.width) << row.name;
        EXPECT_EQ(pic.height, row.height) << row.name;
        EXPECT_EQ(run.err.contains(QStringLiteral("for a picture of at most")), row.chosen) << row.name << ": "
                                                                                          << run.err.toStdString();
    }
}
