#include "console.h"
#include "converter_run.h"
#include "test_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Drawings that differ, so that a picture can be told from another's.
QByteArray pointAt(int x)
{
    return EntitiesDxf(QStringLiteral("0\nPOINT\n100\nAcDbPoint\n10\n%1\n20\n3\n30\n0\n").arg(x).toLatin1());
}

TEST(Jobs, ParallelRunGivesTheSamePicturesAndWholeLines)
{
    TestFolder folder;
    QStringList inputs;
    for (int i = 0; i < 12; ++i) {
        inputs << folder.write(QStringLiteral("good%1.dxf").arg(i), pointAt(i + 1));
        // Failures in between, to see their lines come out whole while other jobs run.
        inputs << folder.write(QStringLiteral("bad%1.dxf").arg(i), "0\nSECTION\n2\nENTITIES\n0\nPOINT\n100\nAcDbPoint\n10\n");
    }
    for (const char *dir : {"one", "four"})
        QDir().mkpath(folder.path(QString::fromLatin1(dir)));
    auto convertWithJobs = [&](const char *jobs, const char *dir) {
        return RunConverter(QStringList{QStringLiteral("-j"), QString::fromLatin1(jobs), QStringLiteral("-d"),
                                        folder.path(QString::fromLatin1(dir))} +
                            inputs);
    };
    const ConverterRun one = convertWithJobs("1", "one");
    const ConverterRun four = convertWithJobs("4", "four");
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(four.exitCode, 1);
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("good%1.bmp").arg(i);
        const QByteArray picture = contents(folder.path(QStringLiteral("one/") + name));
        EXPECT_FALSE(picture.isEmpty()) << name.toStdString();
        EXPECT_EQ(contents(folder.path(QStringLiteral("four/") + name)), picture) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("four/bad%1.bmp").arg(i))));
    }
    // Each failure is one whole line, whatever the order.
    QStringList lines = four.err.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines.size(), 12);
    static const QRegularExpression form(QStringLiteral("^vantorel-convert: .*/bad\\d+\\.dxf:9: unexpected end of file$"));
    for (const QString &line : lines)
        EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
    lines.sort();
    QStringList inOrder = one.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    inOrder.sort();
    EXPECT_EQ(lines, inOrder);
}

TEST(SkipExisting, LeavesNewerPicturesAloneOnly)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("p.dxf"), pointAt(5));
    const QString bmp = folder.path(QStringLiteral("p.bmp"));
    const QDateTime drawn = QFileInfo(dxf).lastModified();
    const QByteArray marker = "not a picture, but newer than the drawing";
    struct Case
    {
        const char *name;
        bool skip;       // --skip-existing
        qint64 age;      // seconds of the earlier file's time after the drawing's
        bool converted;
    };
    const Case cases[] = {
        {"newer picture is left alone", true, 60, false},
        {"older picture is replaced", true, -60, true},
        {"without the option, converted anyway", false, 60, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(QStringLiteral("p.bmp"), marker);
        QFile earlier(bmp);
        ASSERT_TRUE(earlier.open(QIODevice::ReadWrite));
        ASSERT_TRUE(earlier.setFileTime(drawn.addSecs(c.age), QFileDevice::FileModificationTime));
        earlier.close();
        const QStringList skip = c.skip ? QStringList{QStringLiteral("--skip-existing")} : QStringList();
        const ConverterRun run = RunConverter(skip + QStringList{QStringLiteral("-v"), dxf});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(contents(bmp) != marker, c.converted);
        // The verbose note says which it was.
        EXPECT_EQ(run.err, c.converted ? QStringLiteral("vantorel-convert: %1: drawing unit mm (assumed: the drawing names none), "
                                                        "452.12 dpi\nvantorel-convert: %1: 699 x 440 pixels written to %2\n")
                                             .arg(dxf, bmp)
                                       : QStringLiteral("vantorel-convert: %1: left alone: %2 is newer\n").arg(dxf, bmp));
    }
    // Quiet without -v.
    EXPECT_EQ(RunConverter({QStringLiteral("--skip-existing"), dxf}).err, QString());
}

// A terminal for the converter's standard error: the master end, read by the test.
class Terminal
{
public:
    Terminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_slave = ::open(::ptsname(m_master), O_RDWR | O_NOCTTY);
        if (m_master >= 0)
            ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~Terminal()
    {
        for (int fd : {m_master, m_slave})
            if (fd >= 0)
                ::close(fd);
    }
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    bool ready() const { return m_slave >= 0; }
    int slave() const { return m_slave; }
    /// What the converter has written so far.
    QByteArray read()
    {
        char buf[4096];
        for (ssize_t n; (n = ::read(m_master, buf, sizeof buf)) > 0;)
            m_seen.append(buf, n);
        return m_seen;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QByteArray m_seen;
};

TEST(Progress, ALineOnATerminalWhileARunLasts)
{
    QFile f(QStringLiteral(VANTOREL_EXAMPLE));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray drawing = f.readAll();
    TestFolder folder;
    struct Case
    {
        const char *name;
        bool terminal;
        QStringList options;
        bool shown;
    };
    const Case cases[] = {
        {"terminal", true, {}, true},
        {"quiet", true, {QStringLiteral("-q")}, false},
        {"not a terminal", false, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Terminal terminal;
        ASSERT_TRUE(terminal.ready());
        QProcess p;
        if (c.terminal) {
            const int slave = terminal.slave();
            p.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
        }
        p.start(QStringLiteral(VANTOREL_CONVERT),
                c.options + QStringList{QStringLiteral("-o"), folder.path(QStringLiteral("p.bmp")), QStringLiteral("-")});
        // Half the drawing, then a pause well past the second after which the line shows.
        p.write(drawing.left(2000));
        ASSERT_TRUE(p.waitForBytesWritten());
        for (int i = 0; i < 25; ++i) {
            p.waitForFinished(100);
            terminal.read();
        }
        p.write(drawing.mid(2000));
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        const QByteArray shown = terminal.read() + p.readAllStandardError();
        if (!c.shown) {
            EXPECT_EQ(shown, QByteArray());
            continue;
        }
        // The copy of standard input under way, then the line cleared for good.
        EXPECT_TRUE(shown.startsWith("\r\033[Kvantorel-convert: (standard input) 2.0 kB read")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("\r\033[K")) << shown.toStdString();
        EXPECT_FALSE(shown.contains('\n'));
    }
}
TEST(Progress, TheLineNeverShowsMoreThanTheTotal)
{
    const struct
    {
        qint64 read, total;
        bool alone;
        const char *text;
    } cases[] = {
        {0, 0, true, "d.dxf 0 bytes read"},
        {2000, 0, false, "d.dxf 2.0 kB read"},
        {82'600'000, 165'100'000, true, "d.dxf 50% (82.6 MB of 165.1 MB over both passes)"},
        {167'000'000, 165'100'000, true, "d.dxf 100% (165.1 MB of 165.1 MB over both passes)"},
        {167'000'000, 165'100'000, false, "d.dxf 100%"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConversionStatus(QStringLiteral("d.dxf"), c.read, c.total, c.alone), QString::fromLatin1(c.text));
}

// Waits until the process `pid` has `path` open; false when it has not within a minute.
bool holdsOpen(qint64 pid, const QString &path)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (int i = 0; i < 600; ++i) {
        for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == path)
                return true;
        QThread::msleep(100);
    }
    return false;
}

TEST(Interrupt, ASignalCancelsCleanlyAndEndsTheRunByIt)
{
    TestFolder folder;
    const QString good = folder.write(QStringLiteral("good.dxf"), pointAt(5));
    // A FIFO that no writer ever opens: the run waits on it until the signal comes.
    const QString fifo = folder.path(QStringLiteral("waiting.dxf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString out = folder.path(QStringLiteral("out"));
    QDir().mkpath(out);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        QProcess p;
        p.setReadChannel(QProcess::StandardError);
        p.start(QStringLiteral(VANTOREL_CONVERT), {QStringLiteral("-v"), QStringLiteral("-j"), QStringLiteral("1"),
                                                   QStringLiteral("-d"), out, good, fifo});
        // The note on the first drawing says the run is under way; then it opens the FIFO.
        QByteArray err;
        while (!err.contains("pixels written") && p.waitForReadyRead(60000))
            err += p.readAllStandardError();
        ASSERT_TRUE(err.contains("good.dxf: 699 x 440 pixels written")) << err.toStdString();
        ASSERT_TRUE(holdsOpen(p.processId(), fifo));
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        err += p.readAllStandardError();
        // 128 and the signal's number, as a shell gives for a program that a signal ended.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 128 + signal);
        EXPECT_TRUE(err.endsWith(QStringLiteral("vantorel-convert: %1: cancelled\n").arg(fifo).toUtf8())) << err.toStdString();
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("good.bmp")});
    }
}
} // namespace
