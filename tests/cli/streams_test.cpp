#include "converter_run.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {
QByteArray example()
{
    QFile f(QStringLiteral(VANTOREL_EXAMPLE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The example converted from its file into a BMP file, read back by hand.
BmpPicture referencePicture(const TestFolder &folder)
{
    const QString bmp = folder.path(QStringLiteral("reference.bmp"));
    EXPECT_EQ(RunConverter({QStringLiteral("-o"), bmp, QStringLiteral(VANTOREL_EXAMPLE)}).exitCode, 0);
    return ReadBmp(bmp);
}

// Compares a decoded picture with the reference pixel by pixel; `tolerance` per channel.
void expectSamePixels(const QImage &image, const BmpPicture &reference, int tolerance = 0)
{
    ASSERT_FALSE(image.isNull());
    ASSERT_GT(reference.width, 0);
    ASSERT_EQ(image.width(), reference.width);
    ASSERT_EQ(image.height(), reference.height);
    qsizetype differ = 0;
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) {
            const QRgb got = image.pixel(x, y);
            const std::uint32_t want = reference.at(x, y);
            const int dr = qRed(got) - int(want >> 16 & 0xFF), dg = qGreen(got) - int(want >> 8 & 0xFF),
                      db = qBlue(got) - int(want & 0xFF);
            if (std::abs(dr) > tolerance || std::abs(dg) > tolerance || std::abs(db) > tolerance)
                ++differ;
        }
    EXPECT_EQ(differ, 0);
}

TEST(Streams, StandardInputToStandardOutputGivesTheFilesPicture)
{
    TestFolder folder;
    const BmpPicture reference = referencePicture(folder);
    struct Case
    {
        QStringList format; // none: BMP
        const char *decoder;
    };
    for (const Case &c : {Case{{}, "bmp"}, Case{{QStringLiteral("--format"), QStringLiteral("png")}, "png"}}) {
        SCOPED_TRACE(c.decoder);
        const ConverterRun run =
            RunConverter(c.format + QStringList{QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("-")}, example());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        expectSamePixels(QImage::fromData(run.out, c.decoder), reference);
    }
}

TEST(Streams, FifoIsReadOnceAndLeavesNoCopy)
{
    TestFolder folder;
    const BmpPicture reference = referencePicture(folder);
    const QString fifo = folder.path(QStringLiteral("drawing.dxf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString tmp = folder.path(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    ConverterRun run;
    {
        const FifoWriter writer(fifo, example());
        run = RunConverter({fifo}, QByteArray(), {QStringLiteral("TMPDIR=") + tmp});
    }
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The picture goes beside the FIFO, as beside any drawing.
    const BmpPicture picture = ReadBmp(folder.path(QStringLiteral("drawing.bmp")));
    EXPECT_EQ(picture.pixels, reference.pixels);
    EXPECT_EQ(LeftInTemporaryFolder(tmp), QStringList());
}

TEST(Streams, FormatFollowsTheExtensionOrFormat)
{
    TestFolder folder;
    const BmpPicture reference = referencePicture(folder);
    struct Case
    {
        const char *name;
        QStringList options;
        const char *format; // what the bytes are
        int tolerance;      // JPEG is lossy
    };
    const Case cases[] = {
        {"p.png", {}, "png", 0},
        {"p.JPG", {}, "jpeg", 160},
        {"p.jpeg", {}, "jpeg", 160},
        {"p.ppm", {}, "ppm", 0},
        {"picture", {}, "bmp", 0},
        {"p.dat", {QStringLiteral("--format"), QStringLiteral("png")}, "png", 0},
        {"p.bmp", {QStringLiteral("--format"), QStringLiteral("ppm")}, "ppm", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = folder.path(QString::fromLatin1(c.name));
        const ConverterRun run =
            RunConverter(c.options + QStringList{QStringLiteral("-o"), output, QStringLiteral(VANTOREL_EXAMPLE)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QImageReader::imageFormat(&file), QByteArray(c.format));
        expectSamePixels(QImage::fromData(file.readAll(), c.format), reference, c.tolerance);
    }
    // Pictures named after their drawings take the format as extension.
    const QString out = folder.path(QStringLiteral("out"));
    QDir().mkpath(out);
    const ConverterRun run = RunConverter({QStringLiteral("--format"), QStringLiteral("png"), QStringLiteral("-d"), out,
                                           QStringLiteral(VANTOREL_EXAMPLE)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("example.png")});
}

TEST(Streams, NullDeviceTakesThePictureAndStaysADevice)
{
    struct stat before;
    if (::stat("/dev/null", &before) != 0 || !S_ISCHR(before.st_mode))
        GTEST_SKIP() << "no /dev/null device here";
    const ConverterRun run = RunConverter({QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral(VANTOREL_EXAMPLE)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    struct stat after;
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
}
} // namespace
