#include "converter_run.h"
#include "system_names.h"
#include "test_files.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
const QByteArray Point = EntitiesDxf("0\nPOINT\n100\nAcDbPoint\n10\n5\n20\n3\n30\n0\n");

TEST(SystemNames, AnyBytesComeBackAsTheyWere)
{
    const QByteArray cases[] = {
        "plain.dxf",
        "caf\xC3\xA9.dxf",                // UTF-8
        "caf\xE9.dxf",                    // Latin-1
        "\xFF\xFE\x80",                   // no UTF-8 at all
        "\xC3",                           // a sequence cut off
        "\xC0\xAF",                       // an overlong slash
        "\xED\xB2\x80",                   // a surrogate written in UTF-8
        "\xF0\x9F\x93\x90 ruler",         // beyond the 16-bit plane
        "\xF4\x90\x80\x80",               // beyond Unicode
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(SystemBytes(SystemText(bytes)), bytes);
    }
    // Valid UTF-8 is read as its characters, so that messages and Qt see the name as it is.
    EXPECT_EQ(SystemText("caf\xC3\xA9"), QStringLiteral("caf\u00E9"));
    EXPECT_TRUE(QtReachesName(SystemText("caf\xC3\xA9")));
    EXPECT_FALSE(QtReachesName(SystemText("caf\xE9")));
}

bool existsAsBytes(const QString &folder, const QByteArray &name)
{
    struct stat info;
    return ::stat(QFile::encodeName(folder) + '/' + name, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

TEST(SystemNames, NamesThatAreNoUtf8AreReadAndWrittenAsGiven)
{
    TestFolder folder;
    const QString root = folder.path(QString());
    {
        // Qt cannot name it; the test makes it by its bytes.
        const int fd = ::open(QFile::encodeName(root) + "/caf\xE9.dxf", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, Point.constData(), std::size_t(Point.size())), Point.size());
        ::close(fd);
    }
    const struct
    {
        const char *name;
        const char *script;
        QByteArray written; // the picture's name, as bytes
        QByteArray said;    // what -v says
    } cases[] = {
        {"beside the drawing", "$CONVERTER -v $'caf\\xe9.dxf'", "caf\xE9.bmp", "written to ./caf\xE9.bmp"},
        {"named output", "$CONVERTER -v -o $'\\xe9t\\xe9.png' $'caf\\xe9.dxf'", "\xE9t\xE9.png", "written to \xE9t\xE9.png"},
        {"output folder", "$CONVERTER -v -d $'d\\xe9' $'caf\\xe9.dxf'", "d\xE9/caf\xE9.bmp", "written to d\xE9/caf\xE9.bmp"},
        {"skipping a newer picture", "$CONVERTER -v --skip-existing $'caf\\xe9.dxf'", "caf\xE9.bmp",
         "caf\xE9.dxf: left alone: ./caf\xE9.bmp is newer"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ConverterRun run = RunShell(QString::fromLatin1(c.script), root);
        EXPECT_EQ(run.exitCode, 0) << run.errBytes.toStdString();
        EXPECT_TRUE(existsAsBytes(root, c.written));
        EXPECT_TRUE(run.errBytes.contains(c.said)) << run.errBytes.toStdString();
    }
    // Messages name the file by its bytes.
    const ConverterRun missing = RunShell(QStringLiteral("$CONVERTER $'n\\xe9.dxf'"), root);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.errBytes.startsWith("vantorel-convert: n\xE9.dxf: cannot open the file")) << missing.errBytes.toStdString();
    const ConverterRun verbose = RunShell(QStringLiteral("$CONVERTER -v -o $'\\xe9.bmp' $'caf\\xe9.dxf'"), root);
    EXPECT_EQ(verbose.errBytes, QByteArray("vantorel-convert: caf\xE9.dxf: drawing unit mm (assumed: the drawing names none), "
                                           "452.12 dpi\nvantorel-convert: caf\xE9.dxf: 699 x 440 pixels written to \xE9.bmp\n"));
    // A bad drawing so named names itself, not the descriptor it was read through.
    ASSERT_EQ(RunShell(QStringLiteral("printf '0\\nSECTION\\n' > $'bad\\xe9.dxf'"), root).exitCode, 0);
    const ConverterRun bad = RunShell(QStringLiteral("$CONVERTER $'bad\\xe9.dxf'"), root);
    EXPECT_EQ(bad.errBytes, QByteArray("vantorel-convert: bad\xE9.dxf:2: unexpected end of file\n"));
    // Qt cannot name these files to remove them with the folder.
    EXPECT_EQ(RunShell(QStringLiteral("rm -rf -- *"), root).exitCode, 0);
}
} // namespace
