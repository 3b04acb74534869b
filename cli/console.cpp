#include "console.h"

#include "system_names.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {
using namespace std::chrono_literals;
constexpr auto QuietStart = 1s; // a run shorter than this shows no status line
constexpr auto Refresh = 200ms;
constexpr char ClearLine[] = "\r\033[K";

void writeAll(const QByteArray &bytes, int fd = STDERR_FILENO)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(left));
        if (n <= 0)
            return; // nowhere left to say it
        data += n;
        left -= n;
    }
}

// Names in the line go out as the bytes the system gave them.
QByteArray lineBytes(const QString &line) { return "vantorel-convert: " + SystemBytes(line) + '\n'; }

// Columns of the terminal on standard error; 80 when it does not say.
int terminalColumns()
{
    winsize size{};
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

QString dataSize(qint64 bytes) { return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat); }
} // namespace

void SayLine(const QString &line) { writeAll(lineBytes(line)); }

QString ConversionStatus(const QString &name, qint64 read, qint64 total, bool alone)
{
    if (total <= 0)
        return QStringLiteral("%1 %2 read").arg(name, dataSize(read));
    // Readers that share a pass read a little past their parts, and --size reads the drawing more than
    // twice: the count may pass the total, which the line never shows.
    read = std::min(read, total);
    const int percent = int(100 * read / total);
    if (!alone)
        return QStringLiteral("%1 %2%").arg(name).arg(percent);
    return QStringLiteral("%1 %2% (%3 of %4 over both passes)").arg(name).arg(percent).arg(dataSize(read), dataSize(total));
}

Console::Console(qsizetype inputs, bool verbose, bool statusLine) : m_inputs(inputs), m_verbose(verbose)
{
    if (statusLine)
        m_follower = std::jthread([this](std::stop_token stop) { follow(stop); });
}

Console::~Console()
{
    if (m_follower.joinable()) {
        m_follower.request_stop();
        m_follower.join();
    }
    const std::lock_guard lock(m_mutex);
    clearStatus();
}

void Console::started(const ConversionProgress &progress, const QString &name)
{
    const std::lock_guard lock(m_mutex);
    m_running.push_back({&progress, name});
}

void Console::finished(const ConversionProgress &progress)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_running, [&](const Running &r) { return r.progress == &progress; });
    ++m_done;
}

void Console::failed(const QString &message) { say(message); }

void Console::noted(const QString &message)
{
    if (m_verbose)
        say(message);
}

void Console::listed(const QString &lines)
{
    const std::lock_guard lock(m_mutex);
    clearStatus();
    writeAll(lines.toUtf8(), STDOUT_FILENO);
}

void Console::say(const QString &line)
{
    const std::lock_guard lock(m_mutex);
    clearStatus();
    writeAll(lineBytes(line));
}

void Console::clearStatus()
{
    if (m_statusShown)
        writeAll(ClearLine);
    m_statusShown = false;
}

void Console::follow(std::stop_token stop)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait_for(lock, stop, Refresh, [] { return false; });
        if (stop.stop_requested())
            return;
        const QString now = status();
        if (now.isEmpty() || std::chrono::steady_clock::now() - m_start < QuietStart)
            continue;
        // One terminal row, or the next message would not overwrite all of it.
        const QString text = (QStringLiteral("vantorel-convert: ") + now).left(terminalColumns() - 1);
        if (m_statusShown && text == m_statusText)
            continue;
        writeAll(ClearLine + SystemBytes(text));
        m_statusShown = true;
        m_statusText = text;
    }
}

QString Console::status() const
{
    QStringList parts;
    for (const Running &r : m_running)
        parts << ConversionStatus(QFileInfo(r.name).fileName(), r.progress->bytesRead.load(std::memory_order_relaxed),
                                  r.progress->bytesTotal.load(std::memory_order_relaxed), m_inputs == 1);
    const QString running = parts.join(QStringLiteral(", "));
    if (m_inputs == 1)
        return running;
    const QString done = QStringLiteral("%1 of %2 done").arg(m_done).arg(m_inputs);
    return running.isEmpty() ? done : done + QStringLiteral("; ") + running;
}
