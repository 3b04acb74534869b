#pragma once

#include <QByteArray>

#include <functional>
#include <mutex>
#include <thread>

// Turns SIGINT, SIGTERM and SIGHUP into a call on a thread of its own, so that a
// run can stop cleanly: no temporary copy or half-written picture left, and the
// exit status 128 + the signal's number, as shells give an interrupted program.
// It must be made before any other thread, which then inherit the blocked signals.
//
// While a handler is set, the first signal calls it and the run has a moment to
// end by itself; when it has not by then, at a second signal, or when no handler
// is set, the process ends at once, after removing the files that TemporaryFile
// holds.
class Interruption
{
public:
    /// Blocks the signals in this thread and those it starts, and watches them.
    Interruption();
    /// Stops watching, without delay.
    ~Interruption();
    Interruption(const Interruption &) = delete;
    Interruption &operator=(const Interruption &) = delete;

    /// Sets (or, with an empty function, clears) what the first signal calls, from the watching thread.
    void setHandler(std::function<void()> onSignal);

    /// 128 + the number of the signal that came; 0 when none came.
    int exitStatus() const;

private:
    void watch();
    [[noreturn]] static void endNow(int signal);

    int m_signals = -1; // the watched signals, as a descriptor
    int m_wake = -1;    // written to stop the watcher
    mutable std::mutex m_mutex;
    std::function<void()> m_handler;
    int m_signal = 0;
    std::thread m_watcher;
};

// A file that must not outlive the process (a temporary copy, a picture being
// written): while this lives, an Interruption that ends the process at once
// removes it first.
class TemporaryFile
{
public:
    explicit TemporaryFile(QByteArray path);
    /// Forgets the file, which is left where it is.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

private:
    QByteArray m_path;
};
