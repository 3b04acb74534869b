#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Turns SIGINT, SIGTERM and SIGHUP into a call on a thread of its own, so that
// a run can stop cleanly: no temporary copy or half-written picture left. It
// must be made before any other thread, which then inherit the blocked signals.
// A second signal ends the process at once, as if nothing caught it.
class Interruption
{
public:
    /// Watches for the signals and calls `onSignal` (from its own thread) at the first.
    explicit Interruption(std::function<void()> onSignal);
    /// Stops watching.
    ~Interruption();
    Interruption(const Interruption &) = delete;
    Interruption &operator=(const Interruption &) = delete;

    /// Ends the process by the signal that came, so that its parent sees it was interrupted;
    /// returns when none came.
    void endIfInterrupted() const;

private:
    std::atomic<int> m_signal{0};
    std::jthread m_watcher;
};
