#include "test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
// Drawings written by other CAD programs: each converts to a picture, or fails
// with one clear line that names the file; none crashes or hangs.
TEST(Corpus, EveryDrawingConvertsOrSaysWhyNot)
{
    const QString corpus = CorpusFolder();
    if (corpus.isEmpty())
        GTEST_SKIP() << "no corpus beside the repository";
    TestFolder out;
    const QStringList files = QDir(corpus).entryList({QStringLiteral("*.dxf"), QStringLiteral("*.DXF")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString input = QDir(corpus).filePath(name);
        const QString output = out.path(QFileInfo(name).completeBaseName() + QStringLiteral(".bmp"));
        QProcess p;
        p.start(QStringLiteral(VANTOREL_CONVERT), {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-o"), output, input});
        ASSERT_TRUE(p.waitForFinished(120000)) << "hangs";
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << "crashes";
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (p.exitCode() == 0) {
            EXPECT_GT(ReadBmp(output).width, 0);
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        } else {
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_FALSE(QFileInfo::exists(output));
            const QRegularExpression line(QStringLiteral("^vantorel-convert: %1(:\\d+)?: \\S.*\\n$")
                                              .arg(QRegularExpression::escape(input)));
            EXPECT_TRUE(line.match(err).hasMatch()) << err.toStdString();
        }
    }
}
} // namespace
