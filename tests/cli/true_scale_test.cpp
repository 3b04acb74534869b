#include "converter_run.h"
#include "test_files.h"

#include <QFile>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {
// A HEADER section with the variables given as (name, value) pairs, each a code 70.
QByteArray header(std::initializer_list<std::pair<const char *, int>> variables)
{
    QByteArray text = "0\nSECTION\n2\nHEADER\n";
    for (const auto &[name, value] : variables)
        text += QByteArray("9\n") + name + "\n70\n" + QByteArray::number(value) + "\n";
    return text + "0\nENDSEC\n";
}

// A closed 100 x 50 rectangle from the origin: with --fit the picture is 100 x 50 times the multiplier,
// and two pixels all round.
const QByteArray Rectangle = EntitiesDxf("0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n100\n20\n0\n"
                                         "10\n100\n20\n50\n10\n0\n20\n50\n");

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes beyond the file read as 0, so that a damaged file fails the comparison, not the test program.
quint32 littleEndian(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

quint32 bigEndian(const QByteArray &b, qsizetype at, int bytes = 4)
{
    quint32 value = 0;
    if (at < 0 || at + bytes > b.size())
        return 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | quint8(b[at + i]);
    return value;
}

// The resolution a picture file records, in dots per metre, read from its bytes; none when it records none.
std::optional<double> recordedDotsPerMetre(const QByteArray &file)
{
    if (file.startsWith("BM") && file.size() >= 54) // BITMAPINFOHEADER: pixels per metre at 38 and 42
        return littleEndian(file, 42) == littleEndian(file, 38) ? std::optional<double>(littleEndian(file, 38))
                                                                : std::nullopt;
    if (file.startsWith("\x89PNG")) { // pHYs: x and y per unit, then the unit, 1 for the metre
        const qsizetype at = file.indexOf("pHYs");
        if (at < 0 || at + 13 > file.size() || file[at + 12] != 1 || bigEndian(file, at + 4) != bigEndian(file, at + 8))
            return std::nullopt;
        return bigEndian(file, at + 4);
    }
    if (file.startsWith("\xFF\xD8")) { // JFIF APP0: unit (1 per inch, 2 per cm), x and y density
        const qsizetype at = file.indexOf(QByteArray("JFIF\0", 5));
        if (at < 0 || bigEndian(file, at + 8, 2) != bigEndian(file, at + 10, 2))
            return std::nullopt;
        const double density = bigEndian(file, at + 8, 2);
        const int unit = at + 8 <= file.size() ? file[at + 7] : 0;
        return unit == 1 ? std::optional<double>(density / 0.0254) : unit == 2 ? std::optional<double>(density * 100)
                                                                               : std::nullopt;
    }
    if (file.startsWith("II*")) { // the first directory's XResolution (282) and ResolutionUnit (296)
        const quint32 directory = littleEndian(file, 4);
        const int entries = int(std::min<quint32>(littleEndian(file, directory) & 0xFFFF, 1000));
        std::optional<double> perUnit;
        int unit = 2; // the inch unless the file says otherwise
        for (int i = 0; i < entries; ++i) {
            const qsizetype entry = directory + 2 + 12 * i;
            const quint32 tag = littleEndian(file, entry) & 0xFFFF;
            if (tag == 282) {
                const quint32 at = littleEndian(file, entry + 8);
                if (littleEndian(file, at + 4) > 0)
                    perUnit = double(littleEndian(file, at)) / littleEndian(file, at + 4);
            } else if (tag == 296) {
                unit = int(littleEndian(file, entry + 8) & 0xFFFF);
            }
        }
        if (!perUnit)
            return std::nullopt;
        return unit == 3 ? *perUnit * 100 : unit == 2 ? *perUnit / 0.0254 : std::optional<double>();
    }
    return std::nullopt;
}

TEST(TrueScale, PictureSizeAndRecordedResolutionFollowTheUnitTheDpiAndThePlotScale)
{
    const struct
    {
        const char *name;
        QByteArray header;
        QStringList options;
        int width, height;    // pixels, with --fit
        double dotsPerMetre;  // recorded in the BMP
        const char *assumed;  // what -v says
    } cases[] = {
        {"no header: mm", {}, {"--dpi", "254"}, 1004, 504, 10000, "drawing unit mm (assumed: the drawing names none), 254 dpi"},
        {"$INSUNITS inch", header({{"$INSUNITS", 1}}), {"--dpi", "10"}, 1004, 504, 394,
         "drawing unit in (the drawing's $INSUNITS), 10 dpi"},
        {"$INSUNITS metre", header({{"$INSUNITS", 6}}), {"-m", "10"}, 1004, 504, 10,
         "drawing unit m (the drawing's $INSUNITS), 0.254 dpi"},
        {"--units over $INSUNITS", header({{"$INSUNITS", 1}}), {"--units", "cm", "--dpi", "25.4"}, 1004, 504, 1000,
         "drawing unit cm (as asked), 25.4 dpi"},
        {"$MEASUREMENT imperial", header({{"$MEASUREMENT", 0}}), {"--dpi", "10"}, 1004, 504, 394,
         "drawing unit in (the drawing's $MEASUREMENT), 10 dpi"},
        {"unitless: $MEASUREMENT metric", header({{"$INSUNITS", 0}, {"$MEASUREMENT", 1}}), {"--dpi", "254"}, 1004, 504,
         10000, "drawing unit mm (the drawing's $MEASUREMENT), 254 dpi"},
        {"unknown $INSUNITS falls back", header({{"$INSUNITS", 99}, {"$MEASUREMENT", 0}}), {"--dpi", "10"}, 1004, 504,
         394, "drawing unit in (the drawing's $MEASUREMENT), 10 dpi"},
        {"multiplier", {}, {"-m", "10"}, 1004, 504, 10000, "drawing unit mm (assumed: the drawing names none), 254 dpi"},
        // A plot scale changes the picture's size, not what a pixel measures on paper.
        {"multiplier at 1:2", {}, {"-m", "10", "--scale", "1:2"}, 504, 254, 10000,
         "drawing unit mm (assumed: the drawing names none), 254 dpi at 1:2"},
        {"dpi at 2:1", header({{"$INSUNITS", 4}}), {"--dpi", "254", "--scale", "2:1"}, 2004, 1004, 10000,
         "drawing unit mm (the drawing's $INSUNITS), 254 dpi at 2:1"},
        {"default multiplier at 1:10", {}, {"--scale", "1:10"}, 182, 93, 17800,
         "drawing unit mm (assumed: the drawing names none), 452.12 dpi at 1:10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const QString in = folder.write(QStringLiteral("d.dxf"), c.header + Rectangle);
        const QString bmp = folder.path(QStringLiteral("d.bmp"));
        const ConverterRun run = RunConverter(c.options + QStringList{"--fit", "-v", "-o", bmp, in});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const BmpPicture picture = ReadBmp(bmp);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_EQ(recordedDotsPerMetre(contents(bmp)), c.dotsPerMetre);
        EXPECT_TRUE(run.err.contains(QStringLiteral("%1: %2\n").arg(in, QLatin1String(c.assumed)))) << run.err.toStdString();
    }
}

TEST(TrueScale, EveryFormatRecordsTheResolution)
{
    // 300 dpi is 11811.02 dots per metre: the files that count per metre hold 11811, those per inch 300.
    TestFolder folder;
    const QString in = folder.write(QStringLiteral("d.dxf"), Rectangle);
    const QList<QByteArray> present = QImageWriter::supportedImageFormats();
    for (const char *format : {"bmp", "png", "jpg", "tif"}) {
        SCOPED_TRACE(format);
        ASSERT_TRUE(present.contains(format)) << "the image writers that install-deps.sh installs";
        const QString out = folder.path(QStringLiteral("d.") + QLatin1String(format));
        const ConverterRun run = RunConverter({"--dpi", "300", "--scale", "1:4", "-o", out, in});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const std::optional<double> recorded = recordedDotsPerMetre(contents(out));
        ASSERT_TRUE(recorded.has_value());
        EXPECT_NEAR(*recorded * 0.0254, 300, 0.001);
    }
}

TEST(TrueScale, UsageErrors)
{
    TestFolder folder;
    const QString in = folder.write(QStringLiteral("d.dxf"), Rectangle);
    const struct
    {
        QStringList options;
        const char *message;
    } cases[] = {
        {{"-m", "10", "--dpi", "300"}, "--dpi and --multiplier both set the scale; give one of them"},
        {{"--dpi", "0"}, "--dpi takes a number of pixels per inch greater than 0, not \"0\""},
        {{"--dpi", "many"}, "--dpi takes a number of pixels per inch greater than 0, not \"many\""},
        {{"--scale", "1:0"}, "--scale takes a plot scale such as 1:50 or 2:1, with numbers greater than 0, not \"1:0\""},
        {{"--scale", "50"}, "--scale takes a plot scale such as 1:50 or 2:1, with numbers greater than 0, not \"50\""},
        {{"--size", "100x100", "--dpi", "300"}, "--size chooses the multiplier"},
        {{"--size", "100x100", "--scale", "1:2"}, "--size chooses the multiplier"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(QLatin1Char(' ')).toStdString());
        const ConverterRun run = RunConverter(c.options + QStringList{"-o", folder.path(QStringLiteral("d.bmp")), in});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("vantorel-convert: ") + QLatin1String(c.message)))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(folder.path(QStringLiteral("d.bmp"))));
    }
}

TEST(TrueScale, MaxSizeKeepsThePlotScaleInTheResolution)
{
    // At 254 dpi the rectangle would be 1004 pixels wide; --max-size 504 about halves the multiplier (to
    // 5.005, the largest at which 500.5 pixels round to 500), and the recorded resolution follows it, so
    // that the picture still prints at 1:1.
    TestFolder folder;
    const QString in = folder.write(QStringLiteral("d.dxf"), Rectangle);
    const QString bmp = folder.path(QStringLiteral("d.bmp"));
    const ConverterRun run = RunConverter({"--dpi", "254", "--fit", "--max-size", "504", "-o", bmp, in});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const BmpPicture picture = ReadBmp(bmp);
    EXPECT_EQ(picture.width, 504);
    const std::optional<double> recorded = recordedDotsPerMetre(contents(bmp));
    ASSERT_TRUE(recorded.has_value());
    EXPECT_NEAR(*recorded, 5005, 1);
}
} // namespace
