#include "interruption.h"

#include <QList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <utility>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {
// How long a run has, after the first signal, to end by itself: cancelled conversions end at their next
// block, which takes far less; this bounds what does not look at the request (one encoder call).
constexpr auto Grace = std::chrono::milliseconds(1500);

sigset_t watched()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, s);
    return set;
}

std::mutex temporariesMutex;
QList<QByteArray> temporaries;
} // namespace

TemporaryFile::TemporaryFile(QByteArray path) : m_path(std::move(path))
{
    const std::lock_guard lock(temporariesMutex);
    temporaries.append(m_path);
}

TemporaryFile::~TemporaryFile()
{
    const std::lock_guard lock(temporariesMutex);
    temporaries.removeOne(m_path);
}

Interruption::Interruption()
{
    const sigset_t set = watched();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_signals = ::signalfd(-1, &set, SFD_CLOEXEC);
    m_wake = ::eventfd(0, EFD_CLOEXEC);
    // Without descriptors to watch them, the signals keep their usual effect rather than none.
    if (m_signals < 0 || m_wake < 0) {
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        return;
    }
    m_watcher = std::thread([this] { watch(); });
}

Interruption::~Interruption()
{
    if (m_watcher.joinable()) {
        const std::uint64_t one = 1;
        while (::write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {
        }
        m_watcher.join();
    }
    for (int fd : {m_signals, m_wake})
        if (fd >= 0)
            ::close(fd);
}

void Interruption::setHandler(std::function<void()> onSignal)
{
    const std::lock_guard lock(m_mutex);
    m_handler = std::move(onSignal);
}

int Interruption::exitStatus() const
{
    const std::lock_guard lock(m_mutex);
    return m_signal == 0 ? 0 : 128 + m_signal;
}

void Interruption::endNow(int signal)
{
    {
        const std::lock_guard lock(temporariesMutex);
        for (const QByteArray &path : std::as_const(temporaries))
            ::unlink(path.constData());
    }
    ::_exit(128 + signal);
}

void Interruption::watch()
{
    using Clock = std::chrono::steady_clock;
    int first = 0;
    Clock::time_point deadline;
    for (;;) {
        pollfd wait[2] = {{m_signals, POLLIN, 0}, {m_wake, POLLIN, 0}};
        int timeout = -1;
        if (first != 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            timeout = int(std::max<long long>(0, left));
        }
        const int ready = ::poll(wait, 2, timeout);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || wait[1].revents != 0)
            return;
        if (ready == 0)
            endNow(first); // the run did not end in time
        signalfd_siginfo info{};
        if (::read(m_signals, &info, sizeof info) != ssize_t(sizeof info))
            continue;
        const int s = int(info.ssi_signo);
        if (first != 0)
            endNow(s); // a second signal: at once
        std::function<void()> handler;
        {
            const std::lock_guard lock(m_mutex);
            m_signal = first = s;
            handler = m_handler;
        }
        if (!handler)
            endNow(s);
        handler();
        deadline = Clock::now() + Grace;
    }
}
