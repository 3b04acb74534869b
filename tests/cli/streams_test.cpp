/*
 * Checks how the converter reads drawings from and writes pictures to streams and special files,
 * and how it picks the picture format. Most tests first convert the example drawing to a BMP file
 * as a reference. expectSamePixels then compares pictures decoded from other outputs against that
 * reference. Runs go through RunConverter directly, or through RunShell where the test needs
 * redirections, closed descriptors or process substitution.
 */
#include "converter_run.h"
#include "picture_format.h"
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
    // An example that cannot be opened gives empty bytes, so a run fed from it fails instead of
    // the test stopping here.
    QFile f(QStringLiteral(VANTOREL_EXAMPLE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The example converted from its file into a BMP file, read back by hand.
BmpPicture referencePicture(const TestFolder &folder)
{
    const QString bmp = folder.path(QStringLiteral("reference.bmp"));
    // EXPECT, since gtest's ASSERT cannot be used in a function that returns a value; after a
    // failed run, expectSamePixels stops at its check of the reference width.
    EXPECT_EQ(RunConverter({QStringLiteral("-o"), bmp, QStringLiteral(VANTOREL_EXAMPLE)}).exitCode, 0);
    return ReadBmp(bmp);
}

// Compares a decoded picture with the reference pixel by pixel; `tolerance` per channel.
void expectSamePixels(const QImage &image, const BmpPicture &reference, int tolerance = 0)
{
    // Inside a void helper, a failing ASSERT returns from the helper only; the calling test goes
    // on.
    ASSERT_FALSE(image.isNull());
    ASSERT_GT(reference.width, 0);
    ASSERT_EQ(image.width(), reference.width);
    ASSERT_EQ(image.height(), reference.height);
    qsizetype differ = 0;
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) {
            const QRgb got = image.pixel(x, y);
            // The reference packs red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; for
            // example, 0xFF8000 gives 255, 128 and 0.
            const std::uint32_t want = reference.at(x, y);
            const int dr = qRed(got) - int(want >> 16 & 0xFF), dg = qGreen(got) - int(want >> 8 & 0xFF),
                      db = qBlue(got) - int(want & 0xFF);
            // A pixel counts once however many of its channels are off; with the default tolerance
            // of 0, every channel must match exactly.
            if (std::abs(dr) > tolerance || std::abs(dg) > tolerance || std::abs(db) > tolerance)
                ++differ;
        }
    // A single count gives one failure for the whole picture, not one per pixel.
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
    // With no --format, the picture on standard output is BMP; the decoder names the format that
    // fromData is told to expect.
    for (const Case &c : {Case{{}, "bmp"}, Case{{QStringLiteral("--format"), QStringLiteral("png")}, "png"}}) {
        SCOPED_TRACE(c.decoder);
        // "-" stands for standard output after -o and for standard input as the drawing, which
        // gets the example's bytes.
        const ConverterRun run =
            RunConverter(c.format + QStringList{QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("-")}, example());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // A clean stream run writes nothing at all to standard error.
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        expectSamePixels(QImage::fromData(run.out, c.decoder), reference);
    }
}

TEST(Streams, FifoIsReadOnceAndLeavesNoCopy)
{
    TestFolder folder;
    const BmpPicture reference = referencePicture(folder);
    const QString fifo = folder.path(QStringLiteral("drawing.dxf"));
    // The FIFO is named like a drawing, so the picture's name is derived from it as from any .dxf
    // file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString tmp = folder.path(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    ConverterRun run;
    {
        const FifoWriter writer(fifo, example());
        // TMPDIR points at a private folder, so LeftInTemporaryFolder can show that no copy of the
        // stream stayed behind.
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
    // The extension decides the format regardless of letter case, as p.JPG shows; no extension
    // gives BMP. An unknown extension takes --format, and --format wins over a known extension.
    // JPEG may be off by up to 160 in each channel.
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
        // imageFormat looks at the file's bytes, not its name, so this checks what was actually
        // written.
        EXPECT_EQ(QImageReader::imageFormat(&file), QByteArray(c.format));
        expectSamePixels(QImage::fromData(file.readAll(), c.format), reference, c.tolerance);
    }
    // Pictures named after their drawings take the format as extension.
    const QString out = folder.path(QStringLiteral("out"));
    QDir().mkpath(out);
    // With -d and --format png, the picture is named after the example with png as its extension.
    const ConverterRun run = RunConverter({QStringLiteral("--format"), QStringLiteral("png"), QStringLiteral("-d"), out,
                                           QStringLiteral(VANTOREL_EXAMPLE)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("example.png")});
}

TEST(Streams, NullDeviceTakesThePictureAndStaysADevice)
{
    struct stat before;
    // Skipped where /dev/null is missing or not a character device, since the checks below need
    // one.
    if (::stat("/dev/null", &before) != 0 || !S_ISCHR(before.st_mode))
        GTEST_SKIP() << "no /dev/null device here";
    const ConverterRun run = RunConverter({QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral(VANTOREL_EXAMPLE)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    struct stat after;
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    // A run that replaced /dev/null with a regular file would fail both this check and the
    // device-number check.
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
}

// The example's BMP, as a run with a file output writes it.
QByteArray exampleBmp(const TestFolder &folder)
{
    const QString bmp = folder.path(QStringLiteral("reference.bmp"));
    // EXPECT for the same reason as in referencePicture; a failed run gives empty bytes, which the
    // caller's ASSERT_FALSE catches.
    EXPECT_EQ(RunConverter({QStringLiteral("-o"), bmp, QStringLiteral(VANTOREL_EXAMPLE)}).exitCode, 0);
    QFile f(bmp);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Streams, AnOutputNamingAnOpenStreamIsWrittenIntoIt)
{
    TestFolder folder;
    const QByteArray picture = exampleBmp(folder);
    ASSERT_FALSE(picture.isEmpty());
    QFile::copy(QStringLiteral(VANTOREL_EXAMPLE), folder.path(QStringLiteral("f.dxf")));
    struct Case
    {
        const char *name;
        const char *script; // writes into g, which holds "earlier\n" before
        QByteArray wanted;  // g afterwards
    };
    // Each case expects the picture's bytes spliced in exactly where the converter ran, between
    // what the shell wrote before and after, so the stream's earlier contents and its position
    // must both be kept. The shell's > empties g before anything is written. The /proc case has no
    // trailer. In the stderr case, the converter's own standard error is g, so any message would
    // also end up there.
    const Case cases[] = {
        {"stdout, appended", "{ echo header; $CONVERTER -o /dev/stdout f.dxf; echo trailer; } >> g",
         "earlier\nheader\n" + picture + "trailer\n"},
        {"fd 1, appended", "{ echo header; $CONVERTER -o /dev/fd/1 f.dxf; echo trailer; } >> g",
         "earlier\nheader\n" + picture + "trailer\n"},
        {"proc fd 1, appended", "{ echo header; $CONVERTER -o /proc/self/fd/1 f.dxf; } >> g",
         "earlier\nheader\n" + picture},
        {"stdout, truncated by the shell", "{ echo header; $CONVERTER -o /dev/stdout f.dxf; echo trailer; } > g",
         "header\n" + picture + "trailer\n"},
        {"fd 3, appended", "{ echo header >&3; $CONVERTER -o /dev/fd/3 f.dxf; echo trailer >&3; } 3>> g",
         "earlier\nheader\n" + picture + "trailer\n"},
        {"stderr", "$CONVERTER -o /dev/stderr f.dxf 2>> g", "earlier\n" + picture},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // g is written again before every case, so each script starts from "earlier\n".
        folder.write(QStringLiteral("g"), "earlier\n");
        const ConverterRun run = RunShell(QString::fromLatin1(c.script), folder.path(QString()));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QFile g(folder.path(QStringLiteral("g")));
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        EXPECT_TRUE(g.readAll() == c.wanted);
        // Nothing was written beside the stream's file either.
        EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("f.dxf"), QStringLiteral("g"), QStringLiteral("reference.bmp")}));
    }
}

TEST(Streams, ClosedOrUnusableStandardStreams)
{
    TestFolder folder;
    QFile::copy(QStringLiteral(VANTOREL_EXAMPLE), folder.path(QStringLiteral("f.dxf")));
    struct Case
    {
        const char *name;
        const char *script;
        int exitCode;
        const char *message; // the one line on standard error; empty: none
        const char *written; // the picture that must exist afterwards, or nothing
    };
    // A message ending in a newline must be all of standard error. Any other message must appear
    // within standard error as its only line; an empty one means nothing is written there. `<&-`
    // and `>&-` close the converter's standard input or output. A process substitution names a
    // /dev/fd path.
    const Case cases[] = {
        {"standard input closed", "$CONVERTER -o p.bmp - <&-", 2,
         "vantorel-convert: standard input is closed: there is no drawing to read from -\n", nullptr},
        {"/dev/stdin closed", "$CONVERTER -o p.bmp /dev/stdin <&-", 2,
         "vantorel-convert: standard input is closed: there is no drawing to read from /dev/stdin\n", nullptr},
        // The picture's file must not land on descriptor 0 and be taken for a stream.
        {"a named drawing with standard input closed", "$CONVERTER -o p.bmp f.dxf <&-", 0, "", "p.bmp"},
        {"a drawing from a process substitution needs an output", "$CONVERTER <(cat f.dxf)", 2,
         "a drawing from /dev/fd/", nullptr},
        {"with --output-dir too", "mkdir -p out && $CONVERTER -d out <(cat f.dxf)", 2, "needs --output FILE", nullptr},
        {"a process substitution with an output", "$CONVERTER -o p.bmp <(cat f.dxf)", 0, "", "p.bmp"},
        {"standard output closed", "$CONVERTER -o - f.dxf >&-", 2,
         "vantorel-convert: standard output is closed: there is nowhere to write the picture (-)\n", nullptr},
        {"a full device", "$CONVERTER -o - f.dxf > /dev/full", 1,
         "vantorel-convert: (standard output): cannot write the picture: No space left on device\n", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed before each case, so a picture left by an earlier case cannot satisfy or spoil
        // this one.
        QFile::remove(folder.path(QStringLiteral("p.bmp")));
        const ConverterRun run = RunShell(QString::fromLatin1(c.script), folder.path(QString()));
        EXPECT_EQ(run.exitCode, c.exitCode);
        const QString message = QString::fromLatin1(c.message);
        if (message.isEmpty())
            EXPECT_EQ(run.err, QString());
        else if (message.endsWith(QLatin1Char('\n')))
            EXPECT_EQ(run.err, message);
        else
            EXPECT_TRUE(run.err.contains(message) && run.err.count(QLatin1Char('\n')) == 1) << run.err.toStdString();
        // When no picture is expected, only p.bmp is checked for absence, as no script names any
        // other output.
        if (c.written)
            EXPECT_GT(ReadBmp(folder.path(QString::fromLatin1(c.written))).width, 0);
        else
            EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("p.bmp"))));
    }
}

TEST(Streams, QualityForJpegAndWebp)
{
    TestFolder folder;
    const BmpPicture reference = referencePicture(folder);
    // Gives the written file's bytes, or empty bytes if the file cannot be read, after checking
    // that the run succeeded.
    auto write = [&](const QString &name, const QStringList &options) {
        const QString path = folder.path(name);
        const ConverterRun run = RunConverter(options + QStringList{QStringLiteral("-o"), path, QStringLiteral(VANTOREL_EXAMPLE)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // JPEG: the default is its encoder's 75; a lower quality makes a smaller file, a higher one a larger.
    const QByteArray low = write(QStringLiteral("low.jpg"), {QStringLiteral("--quality"), QStringLiteral("10")});
    const QByteArray usual = write(QStringLiteral("usual.jpg"), {});
    const QByteArray given75 = write(QStringLiteral("given75.jpg"), {QStringLiteral("--quality"), QStringLiteral("75")});
    const QByteArray high = write(QStringLiteral("high.jpg"), {QStringLiteral("--quality"), QStringLiteral("100")});
    EXPECT_LT(low.size(), usual.size());
    EXPECT_LT(usual.size(), high.size());
    // Identical bytes show that leaving out --quality is the same as giving 75.
    EXPECT_EQ(usual, given75);
    // The JPEG checks above have already run when WebP is skipped.
    if (!WritableFormats().contains(QStringLiteral("webp")))
        GTEST_SKIP() << "no WebP writer in this Qt";
    // WebP: lossless unless a quality is given.
    const QByteArray lossless = write(QStringLiteral("p.webp"), {});
    // Without a quality, WebP must reproduce the reference exactly, with no tolerance.
    expectSamePixels(QImage::fromData(lossless, "webp"), reference);
    const QByteArray lossy = write(QStringLiteral("lossy.webp"), {QStringLiteral("--quality"), QStringLiteral("50")});
    const QImage lossyImage = QImage::fromData(lossy, "webp");
    ASSERT_FALSE(lossyImage.isNull());
    // Both are converted to RGB32 first, so only their pixels are compared and not how QImage
    // stores them.
    EXPECT_NE(lossyImage.convertToFormat(QImage::Format_RGB32),
              QImage::fromData(lossless, "webp").convertToFormat(QImage::Format_RGB32));
}
} // namespace
