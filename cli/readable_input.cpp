#include "readable_input.h"

#include "interruption.h"
#include "system_names.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 CopyBlock = 1 << 20;
constexpr int PollMs = 200;

ConversionError failure(const QString &name, const QString &cause,
                        ConversionError::Kind kind = ConversionError::Kind::OpenFailed)
{
    ConversionError error(kind, cause);
    error.setPlace(name, 0);
    return error;
}

// Standard input, and paths to a pipe or a socket, give their bytes only once.
bool readsOnce(const QString &input)
{
    if (input == StandardStream)
        return true;
    struct stat info;
    return ::stat(SystemBytes(input).constData(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}
} // namespace

QString InputName(const QString &input)
{
    return input == StandardStream ? QStringLiteral("(standard input)") : input;
}

QString OutputName(const QString &output)
{
    return output == StandardStream ? QStringLiteral("(standard output)") : output;
}

ReadableInput::ReadableInput(const QString &input, ConversionProgress &progress) : m_input(input), m_name(InputName(input))
{
    if (!readsOnce(input)) {
        if (QtReachesName(input))
            return;
        // A name that is no UTF-8: the conversion opens it through this process's descriptor of it.
        m_alias = ::open(SystemBytes(input).constData(), O_RDONLY | O_CLOEXEC);
        if (m_alias < 0)
            throw failure(m_name, QStringLiteral("cannot open the file: %1").arg(qt_error_string(errno)));
        return;
    }
    if (input == StandardStream) {
        copy(STDIN_FILENO, progress);
        return;
    }
    // Opened without waiting for a writer: the copy waits for it, and for a cancel.
    QFile source;
    const int fd = ::open(SystemBytes(input).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || !source.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        throw failure(m_name, QStringLiteral("cannot open the file: %1").arg(qt_error_string(errno)));
    copy(source.handle(), progress);
}

void ReadableInput::copy(int source, ConversionProgress &progress)
{
    const auto copyFailed = [&] {
        return failure(m_name, QStringLiteral("cannot make a temporary copy to read twice: %1").arg(m_copy->errorString()));
    };
    m_copy = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("vantorel-convert-XXXXXX.dxf")));
    if (!m_copy->open())
        throw copyFailed();
    m_removedIfInterrupted = std::make_unique<TemporaryFile>(QFile::encodeName(m_copy->fileName()));
    // Plain reads, which return what the stream has so far, so that the progress moves with it;
    // each waits a moment at most, so that a cancel is seen while the stream is idle.
    QByteArray block(CopyBlock, Qt::Uninitialized);
    for (;;) {
        if (progress.cancelRequested.load(std::memory_order_relaxed))
            throw failure(m_name, QStringLiteral("cancelled"), ConversionError::Kind::Cancelled);
        // A FIFO that no writer has opened yet is not ready, rather than at its end.
        pollfd wait{source, POLLIN, 0};
        const int ready = ::poll(&wait, 1, PollMs);
        if (ready < 0 && errno != EINTR)
            throw failure(m_name, QStringLiteral("cannot read the file: %1").arg(qt_error_string(errno)));
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(source, block.data(), std::size_t(block.size()));
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            throw failure(m_name, QStringLiteral("cannot read the file: %1").arg(qt_error_string(errno)));
        if (n == 0)
            break;
        if (m_copy->write(block.constData(), n) != n)
            throw copyFailed();
        progress.bytesRead.fetch_add(n, std::memory_order_relaxed);
    }
    if (!m_copy->flush())
        throw copyFailed();
}

ReadableInput::~ReadableInput()
{
    if (m_alias >= 0)
        ::close(m_alias);
}

QString ReadableInput::path() const
{
    if (m_copy)
        return m_copy->fileName();
    return m_alias >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(m_alias) : m_input;
}

ConversionError ReadableInput::named(const ConversionError &error) const
{
    if (!m_copy && m_alias < 0)
        return error;
    ConversionError renamed(error.kind(), error.cause());
    renamed.setPlace(m_name, error.line());
    return renamed;
}
