#include "picture_output.h"

#include "conversion_error.h"
#include "interruption.h"
#include "picture_file.h"
#include "readable_input.h"
#include "system_names.h"

#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The creation mask, read once while the process has a single thread: reading it means setting it.
const mode_t CreationMask = [] {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}();

ConversionError writeFailed(const QString &output, const QString &cause)
{
    ConversionError error(ConversionError::Kind::WriteFailed, QStringLiteral("cannot write the picture: %1").arg(cause));
    error.setPlace(OutputName(output), 0);
    return error;
}

ConversionError cancelledWriting(const QString &output)
{
    ConversionError error(ConversionError::Kind::Cancelled, QStringLiteral("cancelled"));
    error.setPlace(OutputName(output), 0);
    return error;
}

QString systemError(int code) { return qt_error_string(code); }

// Writes straight to a descriptor, so that a failure keeps its errno, and refuses bytes once a cancel is
// asked, which ends an encoder early.
class DescriptorDevice final : public QIODevice
{
public:
    DescriptorDevice(int fd, const std::atomic<bool> &cancelled) : m_fd(fd), m_cancelled(cancelled)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool wasCancelled() const { return m_wasCancelled; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        qint64 done = 0;
        while (done < length) {
            if (m_cancelled.load(std::memory_order_relaxed)) {
                m_wasCancelled = true;
                setErrorString(QStringLiteral("cancelled"));
                return -1;
            }
            // At most a mebibyte at a time, so that a cancel is seen within a large block.
            const std::size_t chunk = std::size_t(std::min<qint64>(length - done, 1 << 20));
            const ssize_t n = ::write(m_fd, data + done, chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                setErrorString(systemError(n < 0 ? errno : ENOSPC));
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int m_fd;
    const std::atomic<bool> &m_cancelled;
    bool m_wasCancelled = false;
};

void encodeInto(int fd, const std::function<void(QIODevice &)> &encode, const PictureTarget &target, const std::atomic<bool> &cancelled)
{
    if (cancelled)
        throw cancelledWriting(target.output);
    DescriptorDevice device(fd, cancelled);
    try {
        encode(device);
    } catch (const ConversionError &) {
        if (device.wasCancelled())
            throw cancelledWriting(target.output);
        throw;
    }
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Writes a regular file, or a new one, through a temporary file beside it.
void replaceFile(const std::function<void(QIODevice &)> &encode, const PictureTarget &target, const QByteArray &path, const struct stat *existing,
                 const std::atomic<bool> &cancelled, const std::function<bool(const std::function<void()> &)> &commit)
{
    const qsizetype slash = path.lastIndexOf('/');
    QByteArray temporary = path.left(slash + 1) + '.' + path.mid(slash + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        throw writeFailed(target.output, systemError(errno));
    const TemporaryFile removedIfInterrupted(temporary);
    auto fail = [&](const ConversionError &error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return error;
    };
    // The picture keeps the permissions of the file it replaces, or gets those of a new file.
    ::fchmod(fd, existing ? existing->st_mode & 07777 : 0666 & ~CreationMask);
    try {
        encodeInto(fd, encode, target, cancelled);
    } catch (const ConversionError &error) {
        throw fail(error);
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        throw fail(writeFailed(target.output, systemError(errno)));
    if (::close(fd) != 0) {
        const int cause = errno;
        ::unlink(temporary.constData());
        throw writeFailed(target.output, systemError(cause));
    }
    int renameError = 0;
    const bool committed = commit([&] {
        if (::rename(temporary.constData(), path.constData()) != 0)
            renameError = errno;
    });
    if (!committed || renameError != 0) {
        ::unlink(temporary.constData());
        if (!committed)
            throw cancelledWriting(target.output);
        throw writeFailed(target.output, systemError(renameError));
    }
}
} // namespace

int StreamDescriptor(const QString &name)
{
    if (name == StandardStream)
        return STDOUT_FILENO;
    const QByteArray path = SystemBytes(name);
    if (path == "/dev/stdin")
        return STDIN_FILENO;
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    // A number in this process's folder of descriptors, whichever way it is reached (/dev/fd, /proc/self/fd).
    const QByteArray number = path.mid(path.lastIndexOf('/') + 1);
    bool isNumber = false;
    const int fd = number.toInt(&isNumber);
    if (!isNumber || fd < 0 || number.startsWith('+') || path.lastIndexOf('/') < 0)
        return -1;
    char resolved[PATH_MAX];
    if (!::realpath(folderOf(path).constData(), resolved))
        return -1;
    return QByteArray(resolved) == "/proc/" + QByteArray::number(::getpid()) + "/fd" ? fd : -1;
}

void WritePictureTo(const std::function<void(QIODevice &)> &encode, const PictureTarget &target, const std::atomic<bool> &cancelled,
                    const std::function<bool(const std::function<void()> &)> &commit)
{
    if (const int stream = StreamDescriptor(target.output); stream >= 0) {
        // Into the stream as it stands: at its offset, or at its end when it appends.
        encodeInto(stream, encode, target, cancelled);
        return;
    }
    QByteArray path = SystemBytes(target.output);
    struct stat info;
    if (::stat(path.constData(), &info) != 0) {
        if (errno != ENOENT)
            throw writeFailed(target.output, systemError(errno));
        replaceFile(encode, target, path, nullptr, cancelled, commit);
        return;
    }
    if (S_ISDIR(info.st_mode))
        throw writeFailed(target.output, QStringLiteral("it is a folder"));
    if (S_ISREG(info.st_mode)) {
        // Through a symbolic link, the file it leads to is replaced and the link stays.
        char resolved[PATH_MAX];
        if (::realpath(path.constData(), resolved))
            path = resolved;
        replaceFile(encode, target, path, &info, cancelled, commit);
        return;
    }
    // A device or a pipe: renaming a temporary file over it would replace the node itself.
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw writeFailed(target.output, systemError(errno));
    try {
        encodeInto(fd, encode, target, cancelled);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        throw writeFailed(target.output, systemError(errno));
}
