#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <thread>

// How a run of vantorel-convert ended.
struct ConverterRun
{
    int exitCode = -1; // -1: it crashed; -2: it hung and was killed
    QByteArray out;    // standard output
    QString err;       // standard error
    QByteArray errBytes; // standard error as it came, for names that are no UTF-8
};

/// Runs vantorel-convert with `args`, gives it `input` on standard input and then closes that,
/// and waits up to two minutes. `environment` adds variables ("NAME=value") to the test's own.
ConverterRun RunConverter(const QStringList &args, const QByteArray &input = QByteArray(),
                          const QStringList &environment = QStringList());

/// Runs the bash `script` in the folder `folder`, with $CONVERTER naming vantorel-convert, for what only a
/// shell gives: names of any bytes, redirections and closed descriptors. Its standard input is empty.
ConverterRun RunShell(const QString &script, const QString &folder);

/// What a run left in the temporary folder `tmp`: its entries, less the runtime folder ("runtime-USER")
/// that the windowing library keeps there when no XDG_RUNTIME_DIR is set, which is no copy of ours.
QStringList LeftInTemporaryFolder(const QString &tmp);

// Writes `bytes` into the FIFO `path` from a thread of its own once a reader opens it;
// on destruction, waits for that writer, or stops it when no reader came.
class FifoWriter
{
public:
    FifoWriter(const QString &path, const QByteArray &bytes);

private:
    std::jthread m_thread;
};
