#include "bad_inputs.h"
#include "converter_run.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <sys/mount.h>
#include <sys/stat.h>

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

TEST(BadInput, FullDiskKeepsTheEarlierPicture)
{
    TestFolder folder;
    const QString mountPoint = folder.path(QStringLiteral("small"));
    QDir().mkpath(mountPoint);
    if (mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const QString output = mountPoint + QStringLiteral("/p.bmp");
    {
        QFile f(output);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Earlier);
    }
    const QString dxf = folder.write(QStringLiteral("p.dxf"), Point);
    const ConverterRun run = convert({QStringLiteral("-o"), output, dxf}); // a 900 kB picture into 64 kB
    const QStringList left = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden);
    const QByteArray kept = contents(output);
    umount(mountPoint.toLocal8Bit().constData());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("cannot write the picture"))) << run.err.toStdString();
    EXPECT_EQ(kept, Earlier);
    EXPECT_EQ(left, QStringList{QStringLiteral("p.bmp")});
}
} // namespace
