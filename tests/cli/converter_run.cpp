#include "converter_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {
// Waits for `p` (two minutes at most, then kills it) and takes what it said; -2 for a hang, -1 for a crash.
ConverterRun finished(QProcess &p)
{
    ConverterRun run;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        run.exitCode = -2;
    } else if (p.exitStatus() == QProcess::NormalExit) {
        run.exitCode = p.exitCode();
    }
    run.out = p.readAllStandardOutput();
    run.errBytes = p.readAllStandardError();
    run.err = QString::fromUtf8(run.errBytes);
    return run;
}
} // namespace

ConverterRun RunConverter(const QStringList &args, const QByteArray &input, const QStringList &environment)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTOREL_CONVERT), args);
    p.write(input);
    p.closeWriteChannel();
    return finished(p);
}

ConverterRun RunShell(const QString &script, const QString &folder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CONVERTER"), QStringLiteral(VANTOREL_CONVERT));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
    p.closeWriteChannel();
    return finished(p);
}

FifoWriter::FifoWriter(const QString &path, const QByteArray &bytes)
    : m_thread([path, bytes](std::stop_token stop) {
          // A reader that goes early makes the write fail, not the test process end.
          sigset_t pipe;
          sigemptyset(&pipe);
          sigaddset(&pipe, SIGPIPE);
          pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
          // Opening for writing without blocking fails until a reader has the FIFO open.
          int fd = -1;
          while (fd < 0 && !stop.stop_requested()) {
              fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
              if (fd < 0)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
          if (fd < 0)
              return;
          ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
          for (qsizetype done = 0; done < bytes.size();) {
              const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
              if (n <= 0)
                  break;
              done += n;
          }
          ::close(fd);
      })
{
}

QStringList LeftInTemporaryFolder(const QString &tmp)
{
    QStringList left = QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.removeIf([](const QString &name) { return name.startsWith(QLatin1String("runtime-")); });
    return left;
}
