#include "converter_run.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
const QByteArray Earlier = "an earlier picture that must survive";

// A 100 x 50 unit rectangle: at --fit -m 80, a picture of 8004 x 4004 pixels, which takes a while to encode.
const QByteArray Rectangle = EntitiesDxf("0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n100\n20\n0\n"
                                         "10\n100\n20\n50\n10\n0\n20\n50\n");

// Waits until a file whose name starts with `prefix` is made in `folder`; false when none is within a minute.
bool waitForNewFile(int watch, const QByteArray &prefix)
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd wait{watch, POLLIN, 0};
        if (::poll(&wait, 1, 60000) <= 0)
            return false;
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->len > 0 && QByteArray(event->name).startsWith(prefix))
                return true;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

TEST(Interrupt, ASignalWhileThePictureIsWrittenKeepsTheEarlierOne)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("d.dxf"), Rectangle);
    const struct
    {
        const char *name; // the picture's
        int signal;
    } cases[] = {{"p.bmp", SIGINT}, {"p.png", SIGTERM}, {"p.bmp", SIGHUP}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.signal);
        const QString name = QString::fromLatin1(c.name);
        const QString picture = folder.write(name, Earlier);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder.path(QString())).constData(), IN_CREATE), 0);
        QProcess p;
        p.start(QStringLiteral(VANTOREL_CONVERT), {QStringLiteral("--fit"), QStringLiteral("-m"), QStringLiteral("80"),
                                                   QStringLiteral("-o"), picture, dxf});
        // The temporary picture beside the earlier one is made just before the encoder starts on it.
        const bool writing = waitForNewFile(watch, "." + name.toLatin1() + ".");
        ::close(watch);
        ASSERT_TRUE(writing);
        ::kill(pid_t(p.processId()), c.signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 128 + c.signal);
        // The message of any cancel, and no line of a library's.
        EXPECT_EQ(p.readAllStandardError(), QStringLiteral("vantorel-convert: %1: cancelled\n").arg(dxf).toUtf8());
        QFile kept(picture);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), Earlier);
        EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("d.dxf"), name}));
        QFile::remove(picture);
    }
}

TEST(Interrupt, AWriteThatDoesNotReturnStillEndsTheRun)
{
    // A FIFO whose reader never reads: the write blocks, and the run ends by itself a moment after the signal.
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("d.dxf"), Rectangle);
    const QString fifo = folder.path(QStringLiteral("out.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    QProcess p;
    p.start(QStringLiteral(VANTOREL_CONVERT),
            {QStringLiteral("--fit"), QStringLiteral("-m"), QStringLiteral("20"), QStringLiteral("-o"), fifo, dxf});
    // The pipe fills: some of the picture has come.
    char byte;
    pollfd wait{reader, POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 60000), 1);
    ASSERT_EQ(::read(reader, &byte, 1), 1);
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000));
    ::close(reader);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 143);
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              (QStringList{QStringLiteral("d.dxf"), QStringLiteral("out.bmp")}));
}
} // namespace
