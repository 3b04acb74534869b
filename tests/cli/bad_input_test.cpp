#include "bad_inputs.h"
#include "converter_run.h"
#include "picture_format.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {
const QByteArray Earlier = "an earlier picture that must survive";
const QByteArray Point = EntitiesDxf("0\nPOINT\n100\nAcDbPoint\n10\n5\n20\n3\n30\n0\n");

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a path is, to tell that a failed run left it as it was: its kind and
// device number, and a regular file's bytes.
struct Snapshot
{
    bool exists = false;
    mode_t kind = 0;
    dev_t device = 0;
    QByteArray bytes;

    explicit Snapshot(const QString &path)
    {
        struct stat info;
        exists = ::stat(QFile::encodeName(path).constData(), &info) == 0;
        if (!exists)
            return;
        kind = info.st_mode & S_IFMT;
        device = info.st_rdev;
        if (S_ISREG(info.st_mode))
            bytes = contents(path);
    }
    bool operator==(const Snapshot &) const = default;
};

void PrintTo(const Snapshot &s, std::ostream *os)
{
    *os << (s.exists ? "kind " + std::to_string(s.kind) + ", " + std::to_string(s.bytes.size()) + " bytes" : "nothing");
}

ConverterRun convert(const BadInput &row, const QString &output, const QString &tmp)
{
    const QStringList args = row.options + QStringList{QStringLiteral("-m"), row.multiplier, QStringLiteral("-w"),
                                                       row.width, QStringLiteral("--margin"), row.margin,
                                                       QStringLiteral("-o"), output, row.path};
    const QStringList environment = {QStringLiteral("TMPDIR=") + tmp};
    if (row.feed == BadInput::Feed::Fifo) {
        const FifoWriter writer(row.path, row.fed);
        return RunConverter(args, QByteArray(), environment);
    }
    return RunConverter(args, row.feed == BadInput::Feed::StandardInput ? row.fed : QByteArray(), environment);
}

TEST(BadInput, EveryRowEndsWithAClearMessageAndChangesNothing)
{
    TestFolder folder;
    // Temporary copies of streams go here, to see that none is left.
    const QString tmp = folder.path(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    for (const BadInput &row : BadInputs(folder, BadInputReach::CommandLine)) {
        SCOPED_TRACE(row.name.toStdString());
        const QString output =
            row.output.isEmpty() ? folder.write(row.name + QStringLiteral(".bmp"), Earlier) : row.output;
        const Snapshot before(output);
        const ConverterRun run = convert(row, output, tmp);
        if (row.converts) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
            EXPECT_TRUE(QFile(output).open(QIODevice::ReadOnly) && QFile(output).size() > 0);
            if (row.size.isValid()) {
                const BmpPicture picture = ReadBmp(output);
                EXPECT_EQ(QSize(picture.width, picture.height), row.size);
            }
            continue;
        }
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err.toStdString();
        // One line: the file, the line where there is one, and the cause.
        const QString line = row.line > 0    ? QStringLiteral(":%1").arg(row.line)
                             : row.line == 0 ? QString()
                                             : QStringLiteral("(:\\d+)?");
        const QString place = row.place.isEmpty() ? QString() : QRegularExpression::escape(row.place) + line + QStringLiteral(": ");
        const QRegularExpression form(QStringLiteral("^vantorel-convert: %1[^\\n]*%2[^\\n]*\\n$")
                                          .arg(place, QRegularExpression::escape(row.cause)));
        EXPECT_TRUE(form.match(run.err).hasMatch()) << run.err.toStdString();
        EXPECT_EQ(Snapshot(output), before);
        EXPECT_TRUE(run.out.isEmpty());
    }
    // No temporary file is left behind either.
    for (const QString &name : QDir(folder.path(QString())).entryList(QDir::Files))
        EXPECT_FALSE(name.contains(QLatin1String(".bmp.")) || name.startsWith(QLatin1Char('.'))) << name.toStdString();
    EXPECT_EQ(LeftInTemporaryFolder(tmp), QStringList());
}

ConverterRun convert(const QStringList &args) { return RunConverter(args); }

TEST(BadInput, UnwritableOutputFolder)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("p.dxf"), Point);
    const QString notAFolder = folder.write(QStringLiteral("plain.txt"), "x");
    const ConverterRun run = convert({QStringLiteral("-o"), notAFolder + QStringLiteral("/p.bmp"), dxf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("vantorel-convert: %1/p.bmp: cannot write the picture").arg(notAFolder)))
        << run.err.toStdString();
}

TEST(BadInput, FullDiskSaysSoForEveryFormatAndKeepsTheEarlierPicture)
{
    TestFolder folder;
    const QString mountPoint = folder.path(QStringLiteral("small"));
    QDir().mkpath(mountPoint);
    if (mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    // Lines of colours that no encoder packs into 64 kB.
    QByteArray lines;
    for (int i = 0; i < 400; ++i)
        lines += "0\nLINE\n62\n" + QByteArray::number(1 + i % 254) + "\n10\n" + QByteArray::number(i % 37) + "\n20\n" +
                 QByteArray::number(i % 23) + "\n11\n" + QByteArray::number(i % 29 + 3) + "\n21\n" +
                 QByteArray::number(i % 19 + 7) + "\n";
    const QString dxf = folder.write(QStringLiteral("p.dxf"), EntitiesDxf(lines));
    QStringList formats;
    for (const QString &format : WritableFormats())
        if (format != QLatin1String("jpeg") && format != QLatin1String("tiff"))
            formats << format;
    for (const QString &format : formats) {
        SCOPED_TRACE(format.toStdString());
        const QString output = mountPoint + QStringLiteral("/p.") + format;
        {
            QFile f(output);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Earlier);
        }
        const ConverterRun run = convert({QStringLiteral("--colors"), QStringLiteral("drawing"), QStringLiteral("-m"),
                                          QStringLiteral("40"), QStringLiteral("-o"), output, dxf});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, QStringLiteral("vantorel-convert: %1: cannot write the picture: No space left on device\n").arg(output));
        EXPECT_EQ(contents(output), Earlier);
        EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(output).fileName()});
        QFile::remove(output);
    }
    umount(mountPoint.toLocal8Bit().constData());
}

TEST(BadInput, AFileSizeLimitIsNamedAsTheCause)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("p.dxf"), Point);
    const QString output = folder.path(QStringLiteral("p.bmp"));
    folder.write(QStringLiteral("p.bmp"), Earlier);
    QProcess p;
    p.setChildProcessModifier([] {
        // 64 kB a file; past it a write fails with EFBIG instead of the signal ending the process.
        const rlimit limit{64 << 10, 64 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
    });
    p.start(QStringLiteral(VANTOREL_CONVERT), {QStringLiteral("-o"), output, dxf});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()),
              QStringLiteral("vantorel-convert: %1: cannot write the picture: File too large\n").arg(output));
    EXPECT_EQ(contents(output), Earlier);
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("p.bmp"), QStringLiteral("p.dxf")}));
}

TEST(BadInput, AFormatsOwnSizeLimitIsNamedAndMaxSizeKeepsWithinIt)
{
    if (!WritableFormats().contains(QStringLiteral("webp")))
        GTEST_SKIP() << "no WebP writer in this Qt";
    TestFolder folder;
    // 200 x 10 units: at -m 100 with --fit, 20004 x 1004 pixels, beyond WebP's 16383 a side.
    const QString dxf = folder.write(QStringLiteral("p.dxf"), EntitiesDxf("0\nLINE\n10\n0\n20\n0\n11\n200\n21\n10\n"));
    const QString webp = folder.path(QStringLiteral("p.webp"));
    const ConverterRun tooWide = convert({QStringLiteral("--fit"), QStringLiteral("-m"), QStringLiteral("100"),
                                          QStringLiteral("-o"), webp, dxf});
    EXPECT_EQ(tooWide.exitCode, 1);
    EXPECT_EQ(tooWide.err, QStringLiteral("vantorel-convert: %1: a WebP picture has at most 16383 pixels a side, and this one "
                                          "would be 20004 x 1004 pixels; write PNG, TIFF or BMP instead, or keep within it "
                                          "with --max-size 16383; try a smaller multiplier: 81.8 is the largest that fits\n")
                               .arg(dxf));
    EXPECT_FALSE(QFileInfo::exists(webp));
    const ConverterRun bounded = convert({QStringLiteral("--fit"), QStringLiteral("-m"), QStringLiteral("100"),
                                          QStringLiteral("--max-size"), QStringLiteral("20000"), QStringLiteral("-o"), webp, dxf});
    EXPECT_EQ(bounded.exitCode, 0) << bounded.err.toStdString();
    const QImage picture(webp);
    EXPECT_LE(picture.width(), 16383);
    EXPECT_GE(picture.width(), 16382);
}
} // namespace
