#include "interruption.h"

#include <chrono>
#include <csignal>
#include <ctime>

#include <pthread.h>

namespace {
sigset_t watched()
{
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, s);
    return set;
}
} // namespace

Interruption::Interruption(std::function<void()> onSignal)
{
    const sigset_t set = watched();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_watcher = std::jthread([this, set, onSignal = std::move(onSignal)](std::stop_token stop) {
        const timespec tick{0, 200'000'000};
        while (!stop.stop_requested()) {
            const int s = sigtimedwait(&set, nullptr, &tick);
            if (s <= 0)
                continue;
            m_signal = s;
            // The next signal comes to this thread and ends the process the default way.
            pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
            onSignal();
            while (!stop.stop_requested())
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
}

Interruption::~Interruption()
{
    m_watcher.request_stop();
    m_watcher.join();
}

void Interruption::endIfInterrupted() const
{
    const int s = m_signal;
    if (s == 0)
        return;
    std::signal(s, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, s);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(s);
}
