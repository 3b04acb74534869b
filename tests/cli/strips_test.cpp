#include "converter_run.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {
const QString Example = QStringLiteral(VANTOREL_EXAMPLE);
// The test-only setting that draws every picture in strips of so many rows.
const QString SmallStrips = QStringLiteral("VANTOREL_TEST_STRIP_ROWS=5");

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A PNG file's width and height, from its header.
QSize pngSize(const QByteArray &png)
{
    if (png.size() < 24 || !png.startsWith("\x89PNG"))
        return {};
    return {int(qFromBigEndian<quint32>(png.constData() + 16)), int(qFromBigEndian<quint32>(png.constData() + 20))};
}

// Every corpus drawing, in both colour modes, makes the same BMP file drawn whole and drawn in strips of
// five rows; a drawing that fails, fails alike.
TEST(Strips, CorpusDrawingsAreTheSameInStrips)
{
    const QString corpus = CorpusFolder();
    if (corpus.isEmpty())
        GTEST_SKIP() << "no corpus beside the repository";
    TestFolder out;
    const QStringList files = QDir(corpus).entryList({QStringLiteral("*.dxf"), QStringLiteral("*.DXF")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        for (const QString &colours : {QStringLiteral("line"), QStringLiteral("drawing")}) {
            SCOPED_TRACE((name + QLatin1Char(' ') + colours).toStdString());
            const QString input = QDir(corpus).filePath(name);
            const QString whole = out.path(QStringLiteral("whole.bmp")), strips = out.path(QStringLiteral("strips.bmp"));
            const QStringList args = {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("--colors"), colours, input};
            const ConverterRun a = RunConverter(QStringList{QStringLiteral("-o"), whole} + args);
            const ConverterRun b = RunConverter(QStringList{QStringLiteral("-o"), strips} + args, {}, {SmallStrips});
            ASSERT_EQ(a.exitCode, b.exitCode) << a.err.toStdString() << b.err.toStdString();
            if (a.exitCode != 0) {
                EXPECT_EQ(a.err, b.err);
                continue;
            }
            const QByteArray expected = contents(whole);
            ASSERT_GT(expected.size(), 54);
            EXPECT_TRUE(contents(strips) == expected);
        }
    }
}

// Wide pens, fills and colours of the example, in strips, as BMP files and as decoded PNG pixels.
TEST(Strips, ExampleIsTheSameInStripsInEachFormat)
{
    TestFolder out;
    for (const QString &format : {QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("ppm")}) {
        for (const QString &width : {QStringLiteral("1"), QStringLiteral("4")}) {
            SCOPED_TRACE((format + QStringLiteral(" width ") + width).toStdString());
            const QString whole = out.path(QStringLiteral("whole.") + format);
            const QString strips = out.path(QStringLiteral("strips.") + format);
            const QStringList args = {QStringLiteral("-w"), width, QStringLiteral("--colors"), QStringLiteral("drawing"), Example};
            ASSERT_EQ(RunConverter(QStringList{QStringLiteral("-o"), whole} + args).exitCode, 0);
            const ConverterRun run = RunConverter(QStringList{QStringLiteral("-o"), strips} + args, {}, {SmallStrips});
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            if (format != QLatin1String("png")) {
                EXPECT_TRUE(contents(whole) == contents(strips));
                continue;
            }
            const QImage a(whole), b(strips);
            ASSERT_FALSE(a.isNull());
            EXPECT_EQ(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
        }
    }
}

// --monochrome: a 1-bit picture whose two colours are the background and the line colour, pixel for pixel
// the 24-bit one; with --colors drawing an 8-bit picture in the DXF colours, colour 7 the line colour.
TEST(Strips, MonochromePictures)
{
    TestFolder out;
    const QStringList colours = {QStringLiteral("--line-color"), QStringLiteral("#FF8000"), QStringLiteral("--background"),
                                 QStringLiteral("#000020"), Example};
    const QString full = out.path(QStringLiteral("full.bmp"));
    ASSERT_EQ(RunConverter(QStringList{QStringLiteral("-o"), full} + colours).exitCode, 0);
    const QImage expected = QImage(full).convertToFormat(QImage::Format_RGB32);
    for (const QString &name : {QStringLiteral("mono.bmp"), QStringLiteral("mono.png")}) {
        for (const bool strips : {false, true}) {
            SCOPED_TRACE(name.toStdString() + (strips ? " in strips" : " whole"));
            const ConverterRun run = RunConverter(QStringList{QStringLiteral("--monochrome"), QStringLiteral("-o"), out.path(name)} + colours,
                                                  {}, strips ? QStringList{SmallStrips} : QStringList());
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            const QImage mono(out.path(name));
            ASSERT_EQ(mono.depth(), 1);
            if (name.endsWith(QLatin1String(".bmp"))) // the palette as written: blue, green, red and a zero
                EXPECT_EQ(contents(out.path(name)).mid(54, 8), QByteArray("\x20\0\0\0\0\x80\xFF\0", 8));
            else
                EXPECT_EQ(mono.colorTable(), (QList<QRgb>{qRgb(0, 0, 0x20), qRgb(0xFF, 0x80, 0)}));
            EXPECT_EQ(mono.convertToFormat(QImage::Format_RGB32), expected);
        }
    }
    const QString palette = out.path(QStringLiteral("palette.png"));
    const ConverterRun run = RunConverter(QStringList{QStringLiteral("--monochrome"), QStringLiteral("--colors"),
                                                      QStringLiteral("drawing"), QStringLiteral("-o"), palette} + colours);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage indexed(palette);
    ASSERT_EQ(indexed.depth(), 8);
    ASSERT_EQ(indexed.colorCount(), 256);
    EXPECT_EQ(indexed.color(0), qRgb(0, 0, 0x20));
    EXPECT_EQ(indexed.color(1), qRgb(0xFF, 0, 0));
    EXPECT_EQ(indexed.color(7), qRgb(0xFF, 0x80, 0));
}

TEST(Strips, MonochromeTakesPaletteFormatsOnly)
{
    TestFolder out;
    const ConverterRun run = RunConverter({QStringLiteral("--monochrome"), QStringLiteral("-o"), out.path(QStringLiteral("a.jpg")), Example});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("--monochrome makes BMP, PNG or TIFF pictures, not JPG"))) << run.err.toStdString();
}

// A line 2000 units long at 20 pixels a unit: 40,000 pixels wide, beyond what is held whole. PNG and TIFF
// take it; JPEG, which is made whole, says so; a 24-bit BMP file larger than 4 GiB is refused before drawing.
TEST(Strips, PicturesBeyondTheWholeLimit)
{
    TestFolder out;
    const QString line = out.write(QStringLiteral("line.dxf"), EntitiesDxf("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n2000\n21\n3\n"));
    const QString png = out.path(QStringLiteral("line.png"));
    ConverterRun run = RunConverter({QStringLiteral("-m"), QStringLiteral("20"), QStringLiteral("--monochrome"), QStringLiteral("-o"), png, line});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(pngSize(contents(png)), QSize(40005, 440)); // never less than 699 x 440

    run = RunConverter({QStringLiteral("-m"), QStringLiteral("20"), QStringLiteral("-o"), out.path(QStringLiteral("line.jpg")), line});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("a JPG picture is made whole in memory, at most 30000 x 30000 pixels")))
        << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out.path(QStringLiteral("line.jpg"))));

    const QString square = out.write(QStringLiteral("square.dxf"), EntitiesDxf("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n2000\n21\n2000\n"));
    run = RunConverter({QStringLiteral("-m"), QStringLiteral("20"), QStringLiteral("-o"), out.path(QStringLiteral("square.bmp")), square});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("a BMP file holds at most 4 GiB"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("is the largest that fits"))) << run.err.toStdString();
}

// A disk that fills in the middle of a strip leaves no partial file and keeps the earlier picture.
TEST(Strips, FullDiskKeepsTheEarlierPicture)
{
    TestFolder out;
    const QString picture = out.write(QStringLiteral("plate.bmp"), QByteArray("an earlier picture"));
    for (const QString &format : {QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("tiff")}) {
        SCOPED_TRACE(format.toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(SmallStrips.section(QLatin1Char('='), 0, 0), SmallStrips.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
        // At most 4 KiB a file, with the signal that would end the process ignored: writes fail instead.
        p.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 4; exec \"$@\""),
                                         QStringLiteral("bash"), QStringLiteral(VANTOREL_CONVERT), QStringLiteral("-m"),
                                         QStringLiteral("40"), QStringLiteral("--format"), format, QStringLiteral("-o"),
                                         picture, Example});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.startsWith(QStringLiteral("vantorel-convert: ") + picture + QStringLiteral(": cannot write the picture")))
            << err.toStdString();
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
        EXPECT_EQ(contents(picture), QByteArray("an earlier picture"));
        EXPECT_EQ(QDir(out.path(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plate.bmp")});
    }
    // A device that is full.
    const ConverterRun run = RunConverter({QStringLiteral("--monochrome"), QStringLiteral("--format"), QStringLiteral("png"),
                                           QStringLiteral("-o"), QStringLiteral("/dev/full"), Example}, {}, {SmallStrips});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("/dev/full: cannot write the picture: No space left on device"))) << run.err.toStdString();
}
} // namespace
