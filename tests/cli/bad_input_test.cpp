#include "bad_inputs.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <sys/mount.h>

#include <gtest/gtest.h>

namespace {
const QByteArray Earlier = "an earlier picture that must survive";
const QByteArray Point = EntitiesDxf("0\nPOINT\n100\nAcDbPoint\n10\n5\n20\n3\n30\n0\n");

struct Outcome
{
    int exitCode = -1;
    QString err;
};

Outcome convert(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VANTOREL_CONVERT), args);
    if (!p.waitForFinished(120000))
        return {-2, QStringLiteral("hangs")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BadInput, EveryRowEndsWithAClearMessageAndChangesNothing)
{
    TestFolder folder;
    for (const BadInput &row : BadInputs(folder)) {
        SCOPED_TRACE(row.name.toStdString());
        const QString output = folder.write(row.name + QStringLiteral(".bmp"), Earlier);
        const Outcome run = convert({QStringLiteral("-m"), row.multiplier, QStringLiteral("-w"), row.width,
                                     QStringLiteral("--margin"), row.margin, QStringLiteral("-o"), output, row.path});
        if (row.converts) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
            EXPECT_TRUE(contents(output).startsWith("BM"));
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        // One line: the file, the line where there is one, and the cause.
        const QString place = row.line > 0    ? QStringLiteral("%1:%2").arg(row.path).arg(row.line)
                              : row.line == 0 ? row.path
                                              : row.path + QStringLiteral("(:\\d+)?");
        const QRegularExpression form(QStringLiteral("^vantorel-convert: %1: [^\\n]*%2[^\\n]*\\n$")
                                          .arg(row.line < 0 ? place : QRegularExpression::escape(place),
                                               QRegularExpression::escape(row.cause)));
        EXPECT_TRUE(form.match(run.err).hasMatch()) << run.err.toStdString();
        EXPECT_EQ(contents(output), Earlier);
    }
    // No temporary file is left behind either.
    for (const QString &name : QDir(folder.path(QString())).entryList(QDir::Files))
        EXPECT_FALSE(name.contains(QLatin1String(".bmp.")) || name.startsWith(QLatin1Char('.'))) << name.toStdString();
}

TEST(BadInput, UnwritableOutputFolder)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("p.dxf"), Point);
    const QString notAFolder = folder.write(QStringLiteral("plain.txt"), "x");
    const Outcome run = convert({QStringLiteral("-o"), notAFolder + QStringLiteral("/p.bmp"), dxf});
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
    const Outcome run = convert({QStringLiteral("-o"), output, dxf}); // a 900 kB picture into 64 kB
    const QStringList left = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden);
    const QByteArray kept = contents(output);
    umount(mountPoint.toLocal8Bit().constData());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("cannot write the picture"))) << run.err.toStdString();
    EXPECT_EQ(kept, Earlier);
    EXPECT_EQ(left, QStringList{QStringLiteral("p.bmp")});
}
} // namespace
