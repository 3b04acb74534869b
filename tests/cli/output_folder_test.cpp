/*
 * Checks the converter's -d output folder from the outside, with each run made through a shell in
 * a scratch folder. The first test gives pairs of inputs that would name the same picture. It
 * expects a usage error with an exact message, and a file tree the same as before the run. The
 * second test gives -d folders that are missing, nested, already there, relative or blocked by a
 * plain file. It checks the exit code, the exact standard error, and the picture p.bmp inside the
 * folder.
 */
#include "converter_run.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// One point at (5, 3) is enough for the converter to write a picture with a width above zero.
const QByteArray Point = EntitiesDxf("0\nPOINT\n100\nAcDbPoint\n10\n5\n20\n3\n30\n0\n");

// Every file under `path`, relative to it, sorted.
QStringList filesUnder(const QString &path)
{
    // Lists files only: a folder shows up through the files inside it, each prefixed with the
    // folder's name, as in "a/x.dxf".
    QStringList files;
    const QDir root(path);
    // Hidden is included so that a hidden file left by a run would also change the list.
    for (const QFileInfo &info : root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.isDir())
            for (const QString &inner : filesUnder(info.filePath()))
                files << info.fileName() + QLatin1Char('/') + inner;
        else
            files << info.fileName();
    }
    // Sorted across all levels of the recursion, so two listings compare equal whatever order
    // entryInfoList returns.
    files.sort();
    return files;
}

TEST(OutputFolder, InputsThatWouldWriteTheSamePictureAreAUsageError)
{
    TestFolder folder;
    QDir().mkpath(folder.path(QStringLiteral("a")));
    QDir().mkpath(folder.path(QStringLiteral("b")));
    // The third drawing differs from the first only in the case of its extension, so both would
    // name a/x.bmp.
    folder.write(QStringLiteral("a/x.dxf"), Point);
    folder.write(QStringLiteral("b/x.dxf"), Point);
    folder.write(QStringLiteral("a/x.DXF"), Point);
    // Taken after the inputs are written, so each case must leave exactly these files and add
    // nothing.
    const QStringList before = filesUnder(folder.path(QString()));
    const struct
    {
        const char *name;
        QStringList args;
        const char *message;
    } cases[] = {
        {"same name in two folders", {"-d", "out", "a/x.dxf", "b/x.dxf"}, "a/x.dxf and b/x.dxf would both write out/x.bmp"},
        {"the same drawing twice", {"-d", "out", "a/x.dxf", "a/./x.dxf"}, "a/x.dxf and a/./x.dxf would both write out/x.bmp"},
        {"names that differ in their extension", {"a/x.dxf", "a/x.DXF"}, "a/x.dxf and a/x.DXF would both write a/x.bmp"},
        {"beside the drawings", {"a/x.dxf", "a/../a/x.dxf"}, "a/x.dxf and a/../a/x.dxf would both write a/../a/x.bmp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments are joined with spaces unquoted, which suits these names; relative paths
        // resolve against the scratch folder, the shell's working folder.
        const ConverterRun run = RunShell(QStringLiteral("$CONVERTER ") + c.args.join(QLatin1Char(' ')), folder.path(QString()));
        // Every collision is a usage error, exit 2, unlike the exit 1 that the folder failures in
        // the next test expect.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, QStringLiteral("vantorel-convert: %1; convert them into different folders\n").arg(QLatin1String(c.message)));
        // Nothing converted, no folder made.
        EXPECT_EQ(filesUnder(folder.path(QString())), before);
    }
}

TEST(OutputFolder, AMissingFolderIsMadeWithItsParentsBeforeAnyConversion)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("p.dxf"), Point);
    // A plain file, used both as the -d folder itself and as the parent of a folder that cannot be
    // made.
    const QString plain = folder.write(QStringLiteral("plain"), "a file, not a folder");
    const struct
    {
        const char *name;
        QString dir;
        int exitCode;
        QString message;
    } cases[] = {
        {"one level", folder.path(QStringLiteral("thumbs")), 0, QString()},
        {"with its parents", folder.path(QStringLiteral("x/y/z")), 0, QString()},
        {"there already", folder.path(QStringLiteral("x/y")), 0, QString()},
        {"relative, with a slash at the end", QStringLiteral("rel/ative/"), 0, QString()},
        {"below a file", plain + QStringLiteral("/sub"),
         1, QStringLiteral("vantorel-convert: %1/sub: cannot make the output folder: Not a directory\n").arg(plain)},
        {"a file", plain, 1, QStringLiteral("vantorel-convert: %1: the output folder is a file\n").arg(plain)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Single quotes keep the shell from splitting or expanding the folder and drawing paths.
        const ConverterRun run = RunShell(QStringLiteral("$CONVERTER -d '%1' '%2'").arg(c.dir, dxf), folder.path(QString()));
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, c.message);
        // A relative folder such as "rel/ative/" resolves against the scratch folder, the run's
        // working folder; an absolute one is left as it is.
        const QString dir = QDir(folder.path(QString())).absoluteFilePath(c.dir);
        // Only successful runs are checked for a picture, named after p.dxf and placed inside the
        // folder.
        if (c.exitCode == 0)
            EXPECT_GT(ReadBmp(QDir(dir).filePath(QStringLiteral("p.bmp"))).width, 0);
    }
    // A failed folder converts nothing: no picture beside the drawing either.
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("p.bmp"))));
}
} // namespace
