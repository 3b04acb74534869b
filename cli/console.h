#pragma once

#include "batch_converter.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

/// Writes "vantorel-convert: `line`" to standard error as one whole line, in one write.
void SayLine(const QString &line);

/// What the status line says of the conversion of `name` under way, `read` bytes of `total` (0: not
/// known yet, while a stream is copied); with the bytes when it is the run's `alone` input.
QString ConversionStatus(const QString &name, qint64 read, qint64 total, bool alone);

// The converter's voice on standard error: every message one whole line, and,
// on request (for a terminal), a status line below them that follows the
// conversions under way once the run has lasted about a second.
class Console final : public BatchListener
{
public:
    /// Speaks for a run over `inputs` drawings: notes only when `verbose`, the status line only
    /// when `statusLine`.
    Console(qsizetype inputs, bool verbose, bool statusLine);
    /// Stops the status line and clears it from the terminal.
    ~Console() override;
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;

    void started(const ConversionProgress &progress, const QString &name) override;
    void finished(const ConversionProgress &progress) override;
    void failed(const QString &message) override;
    void noted(const QString &message) override;
    void listed(const QString &lines) override;

private:
    struct Running
    {
        const ConversionProgress *progress;
        QString name;
    };

    void follow(std::stop_token stop);
    QString status() const;
    void say(const QString &line);
    void clearStatus();

    const qsizetype m_inputs;
    const bool m_verbose;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::mutex m_mutex; // guards what follows, and standard error
    std::condition_variable_any m_wake;
    std::vector<Running> m_running;
    qsizetype m_done = 0;
    bool m_statusShown = false;
    QString m_statusText; // what the status line shows, while it is shown
    std::jthread m_follower; // last: stopped and joined first
};
