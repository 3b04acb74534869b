#include "batch_converter.h"
#include "converter_run.h"
#include "picture_format.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
ConverterRun convert(const QStringList &args) { return RunConverter(args); }

const QByteArray Point = EntitiesDxf("0\nPOINT\n100\nAcDbPoint\n10\n5\n20\n3\n30\n0\n");

TEST(Convert, DefaultOutputReplacesTheExtension)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("plate.v2.dxf"), Point);
    const ConverterRun run = convert({dxf});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const BmpPicture pic = ReadBmp(folder.path(QStringLiteral("plate.v2.bmp")));
    EXPECT_EQ(pic.width, 699);
    EXPECT_EQ(pic.height, 440);
    EXPECT_EQ(pic.count(0xFFFFFF), 1u);
}

TEST(Convert, OptionsReachTheConversion)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("p.dxf"), Point);
    const QString bmp = folder.path(QStringLiteral("out.bmp"));
    const ConverterRun run = convert({QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("--width"), QStringLiteral("5"),
                             QStringLiteral("--margin"), QStringLiteral("10"), QStringLiteral("--line-color"),
                             QStringLiteral("#FF8000"), QStringLiteral("--background"), QStringLiteral("#102040"),
                             QStringLiteral("-o"), bmp, dxf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const BmpPicture pic = ReadBmp(bmp);
    EXPECT_EQ(pic.width, 769);  // (10410 + 80 + 1041) / 15
    EXPECT_EQ(pic.count(0xFF8000), 21u); // a round dot five pixels across
    EXPECT_EQ(pic.count(0x102040), std::size_t(pic.width * pic.height) - 21u);
}

TEST(Convert, PngWhenTheNameAsksForIt)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("p.dxf"), Point);
    const QString png = folder.path(QStringLiteral("p.PNG"));
    ASSERT_EQ(convert({QStringLiteral("-o"), png, dxf}).exitCode, 0);
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(4), QByteArray("\x89PNG"));
}

TEST(Convert, OutputFolderTakesManyInputsAndFailuresDoNotStopTheRest)
{
    TestFolder folder;
    const QString good1 = folder.write(QStringLiteral("a.dxf"), Point);
    const QString bad = folder.write(QStringLiteral("b.dxf"), "0\nSECTION\n2\nENTITIES\n0\nPOINT\n100\nAcDbPoint\n10\n");
    const QString good2 = folder.write(QStringLiteral("c.dxf"), Point);
    QDir().mkpath(folder.path(QStringLiteral("out")));
    const ConverterRun run = convert({QStringLiteral("-d"), folder.path(QStringLiteral("out")), good1, bad, good2});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("vantorel-convert: %1:9: unexpected end of file\n").arg(bad));
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("out/a.bmp"))));
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("out/b.bmp"))));
    EXPECT_TRUE(QFileInfo::exists(folder.path(QStringLiteral("out/c.bmp"))));
}

TEST(Convert, BadUsageExitsTwo)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("p.dxf"), Point);
    const QStringList cases[] = {
        {},
        {QStringLiteral("--no-such-option"), dxf},
        {QStringLiteral("-o"), folder.path(QStringLiteral("x.bmp")), dxf, dxf},
        {QStringLiteral("--line-color"), QStringLiteral("white"), dxf},
        {QStringLiteral("--background"), QStringLiteral("#12345"), dxf},
        {QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-d"), folder.path(QString())},
        {QStringLiteral("-")},
        {QStringLiteral("--format"), QStringLiteral("gif"), dxf},
        {QStringLiteral("--jobs"), QStringLiteral("many"), dxf},
        {QStringLiteral("-j"), QStringLiteral("-1"), dxf},
        {QStringLiteral("--size"), QStringLiteral("800"), dxf},
        {QStringLiteral("--size"), QStringLiteral("800x0"), dxf},
        {QStringLiteral("--size"), QStringLiteral("-800x600"), dxf},
        {QStringLiteral("--size"), QStringLiteral("800x600"), QStringLiteral("-m"), QStringLiteral("2"), dxf},
        {QStringLiteral("--max-size"), QStringLiteral("0"), dxf},
        {QStringLiteral("--max-size"), QStringLiteral("large"), dxf},
        {QStringLiteral("--colors"), QStringLiteral("rainbow"), dxf},
        {QStringLiteral("--linetypes"), QStringLiteral("dashed"), dxf},
        {QStringLiteral("--lineweights"), QStringLiteral("thick"), dxf},
        // Settings that no conversion can use are found before any conversion starts.
        {QStringLiteral("-m"), QStringLiteral("0"), dxf},
        {QStringLiteral("-m"), QStringLiteral("-2"), dxf},
        {QStringLiteral("-m"), QStringLiteral("abc"), dxf},
        {QStringLiteral("-m"), QStringLiteral("1e999"), dxf},
        {QStringLiteral("-w"), QStringLiteral("0"), dxf},
        {QStringLiteral("-w"), QStringLiteral("40000"), dxf},
        {QStringLiteral("--margin"), QStringLiteral("-30"), dxf},
        {QStringLiteral("--margin"), QStringLiteral("wide"), dxf},
        {QStringLiteral("--format"), QString(), dxf},
        {QStringLiteral("-o"), QString(), dxf},
        {QStringLiteral("-d"), QString(), dxf},
        {QStringLiteral("--quality"), QStringLiteral("101"), QStringLiteral("--format"), QStringLiteral("jpg"), dxf},
        {QStringLiteral("--quality"), QStringLiteral("-1"), QStringLiteral("--format"), QStringLiteral("jpg"), dxf},
        {QStringLiteral("--quality"), QStringLiteral("high"), QStringLiteral("--format"), QStringLiteral("jpg"), dxf},
        {QStringLiteral("--quality"), QStringLiteral("80"), dxf}, // BMP takes none
        // Qt's own options are no options of the converter.
        {QStringLiteral("--platform"), QStringLiteral("foo"), dxf},
        {QStringLiteral("-platform"), QStringLiteral("foo"), dxf},
        {QStringLiteral("--reverse"), dxf},
        {QStringLiteral("--style"), QStringLiteral("fusion"), dxf},
        {QStringLiteral("--qwindowgeometry"), QStringLiteral("1x1"), dxf},
    };
    for (const QStringList &args : cases) {
        const ConverterRun run = convert(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        // One line, in the converter's form.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("vantorel-convert: "))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(QLatin1Char('\n')));
    }
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("p.bmp"))));
}

TEST(Convert, UsageMessagesSayWhatIsWrong)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("p.dxf"), Point);
    const struct
    {
        QStringList args;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--bogus"), dxf}, "unknown option 'bogus' (see --help)"},
        {{QStringLiteral("--platform"), QStringLiteral("foo"), dxf}, "unknown option 'platform' (see --help)"},
        {{QStringLiteral("-o")}, "missing value after '-o' (see --help)"},
        {{QStringLiteral("-m"), QStringLiteral("0"), dxf}, "--multiplier takes a number greater than 0, not \"0\""},
        {{QStringLiteral("-w"), QStringLiteral("0"), dxf}, "--width takes a number of pixels from 1 to 32767, not \"0\""},
        {{QStringLiteral("--margin"), QStringLiteral("-30"), dxf}, "--margin takes a number of per cent, 0 or more, not \"-30\""},
        {{QStringLiteral("--format"), QString(), dxf}, "--format takes a name, not an empty text"},
        {{QStringLiteral("--quality"), QStringLiteral("80"), QStringLiteral("--format"), QStringLiteral("png"), dxf},
         "--quality is for JPEG and WebP pictures, not PNG"},
        {{QStringLiteral("--quality"), QStringLiteral("101"), QStringLiteral("--format"), QStringLiteral("jpg"), dxf},
         "--quality takes a whole number from 0 to 100, not \"101\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const ConverterRun run = convert(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, QStringLiteral("vantorel-convert: %1\n").arg(QString::fromUtf8(c.message)));
    }
}

TEST(Convert, HelpAndVersion)
{
    const ConverterRun help = convert({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--output-dir"));
    const ConverterRun version = convert({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.contains("1.0"));
}

TEST(Convert, ManualPageDescribesEveryOptionOfTheHelp)
{
    const QString help = QString::fromUtf8(convert({QStringLiteral("--help")}).out);
    QFile page(QStringLiteral(VANTOREL_MANUAL));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The page writes a hyphen of an option as "\-".
    const QString manual = QString::fromUtf8(page.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
    QStringList options;
    for (auto it = option.globalMatch(help.section(QStringLiteral("Options:"), 1)); it.hasNext();)
        options << it.next().captured(1);
    EXPECT_GT(options.size(), 20) << help.toStdString();
    for (const QString &name : options) {
        const QRegularExpression word(QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(name)));
        EXPECT_TRUE(word.match(manual).hasMatch()) << name.toStdString();
    }
    // Both say what running several jobs costs.
    EXPECT_TRUE(help.contains(QStringLiteral("one picture per job")));
    EXPECT_TRUE(manual.contains(QStringLiteral("one picture per job")));
}

TEST(Convert, ManualPageListsWhatIsDrawn)
{
    QFile page(QStringLiteral(VANTOREL_MANUAL));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString manual = QString::fromUtf8(page.readAll());
    const QString description = manual.section(QStringLiteral(".SH DESCRIPTION"), 1).section(QStringLiteral(".SH "), 0, 0)
                                    .simplified();
    for (const char *kind : {"points", "lines", "polylines", "3D polylines", "meshes", "circles", "arcs", "ellipses",
                             "splines", "solids", "traces", "3D faces", "raster images", "endless lines", "rays",
                             "hatches", "text", "multi-line text", "block references", "attributes", "dimensions",
                             "tables", "leaders", "multileaders", "multilines"})
        EXPECT_TRUE(description.contains(QString::fromLatin1(kind))) << kind;
}

TEST(Convert, NeverWritesOverItsOwnInput)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("drawing.bmp"), Point); // a DXF under a picture's name
    const ConverterRun run = convert({dxf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("replace the drawing itself")));
    QFile f(dxf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Point);
}

TEST(Convert, BundledExampleConverts)
{
    TestFolder folder;
    const QString bmp = folder.path(QStringLiteral("example.bmp"));
    const ConverterRun run = convert({QStringLiteral("-o"), bmp, QStringLiteral(VANTOREL_EXAMPLE)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const BmpPicture pic = ReadBmp(bmp);
    EXPECT_GT(pic.width, 694);
    EXPECT_GT(pic.count(0xFFFFFF), 1000u);
}

TEST(OutputPath, Table)
{
    BatchJob job;
    EXPECT_EQ(OutputPathFor(job, QStringLiteral("/d/a.dxf")), QStringLiteral("/d/a.bmp"));
    EXPECT_EQ(OutputPathFor(job, QStringLiteral("/d.x/a")), QStringLiteral("/d.x/a.bmp"));
    EXPECT_EQ(OutputPathFor(job, QStringLiteral("/d/a.b.DXF")), QStringLiteral("/d/a.b.bmp"));
    job.outputDir = QStringLiteral("/out");
    EXPECT_EQ(OutputPathFor(job, QStringLiteral("/d/a.dxf")), QStringLiteral("/out/a.bmp"));
    job.output = QStringLiteral("/x/y.png");
    EXPECT_EQ(OutputPathFor(job, QStringLiteral("/d/a.dxf")), QStringLiteral("/x/y.png"));
    EXPECT_EQ(FormatFor(QStringLiteral("/x/y.png")), QStringLiteral("png"));
    EXPECT_EQ(FormatFor(QStringLiteral("/x/y.bmp")), QStringLiteral("bmp"));
    EXPECT_EQ(FormatFor(QStringLiteral("/x/y.png.bmp")), QStringLiteral("bmp"));
}

// A closed rectangle from (x, y) to (x + 100, y + 50) drawing units.
QByteArray rectangle(int x, int y)
{
    auto n = [](int v) { return QByteArray::number(v); };
    return EntitiesDxf("0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n" + n(x) + "\n20\n" + n(y) + "\n10\n" + n(x + 100) +
                       "\n20\n" + n(y) + "\n10\n" + n(x + 100) + "\n20\n" + n(y + 50) + "\n10\n" + n(x) + "\n20\n" +
                       n(y + 50) + "\n");
}

BmpPicture convertedPicture(const QByteArray &dxf, const QStringList &options)
{
    TestFolder folder;
    const QString in = folder.write(QStringLiteral("d.dxf"), dxf);
    const QString bmp = folder.path(QStringLiteral("d.bmp"));
    const ConverterRun run = convert(options + QStringList{QStringLiteral("-o"), bmp, in});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return ReadBmp(bmp);
}

TEST(Fit, PictureIsTheDrawingsExtentWithItsPadAndMargin)
{
    // The rectangle spans 100 x 50 units: at multiplier m, 100 m x 50 m pixels, two more on each side,
    // and the margin's share of the span split between both sides.
    const struct
    {
        const char *name;
        QByteArray dxf;
        QStringList options;
        int width, height;
    } cases[] = {
        {"MultiplierTwo", rectangle(10, 20), {"--fit", "-m", "2"}, 204, 104},
        {"MultiplierOne", rectangle(10, 20), {"--fit", "-m", "1"}, 104, 54},
        {"MarginTen", rectangle(10, 20), {"--fit", "-m", "2", "--margin", "10"}, 224, 114},
        {"MarginTenAtOne", rectangle(10, 20), {"--fit", "-m", "1", "--margin", "10"}, 114, 59},
        {"MarginFifty", rectangle(10, 20), {"--fit", "-m", "2", "--margin", "50"}, 304, 154},
        {"FarBelowTheOrigin", rectangle(-1000, -500), {"--fit", "-m", "2"}, 204, 104},
        {"FarBeyondTheViewport", rectangle(5000, 3000), {"--fit", "-m", "2"}, 204, 104},
        {"LonePoint", EntitiesDxf("0\nPOINT\n10\n5\n20\n3\n"), {"--fit"}, 4, 4},
        {"NothingDrawnKeepsTheDefault", EntitiesDxf("0\nTEXT\n10\n5\n20\n3\n1\nx\n"), {"--fit"}, 699, 440},
        {"WithoutFit", rectangle(10, 20), {"-m", "2"}, 699, 440},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const BmpPicture pic = convertedPicture(k.dxf, k.options);
        EXPECT_EQ(pic.width, k.width);
        EXPECT_EQ(pic.height, k.height);
    }
}

TEST(Fit, DrawingsCornersLandTwoPixelsIn)
{
    const struct
    {
        const char *name;
        QStringList options;
        int left, top; // the rectangle's top-left corner, pixels; it is 200 x 100 pixels
    } cases[] = {
        {"NoMargin", {"--fit", "-m", "2"}, 2, 2},
        {"MarginTen", {"--fit", "-m", "2", "--margin", "10"}, 12, 7},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const BmpPicture pic = convertedPicture(rectangle(10, 20), k.options);
        ASSERT_GT(pic.width, k.left + 200);
        ASSERT_GT(pic.height, k.top + 100);
        const int right = k.left + 200, bottom = k.top + 100;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const bool onEdge = ((x == k.left || x == right) && y >= k.top && y <= bottom) ||
                                    ((y == k.top || y == bottom) && x >= k.left && x <= right);
                EXPECT_EQ(pic.at(x, y), onEdge ? 0xFFFFFFu : 0u) << x << ", " << y;
            }
        EXPECT_EQ(pic.count(0xFFFFFF), 2u * 201u + 2u * 99u);
    }
    // Where the drawing lies does not matter: the same rectangle far below the origin is the same picture.
    EXPECT_EQ(convertedPicture(rectangle(-1000, -500), {"--fit", "-m", "2"}).pixels,
              convertedPicture(rectangle(10, 20), {"--fit", "-m", "2"}).pixels);
}
} // namespace
