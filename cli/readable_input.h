#pragma once

#include "conversion_error.h"
#include "conversion_progress.h"
#include "interruption.h"

#include <QString>
#include <QTemporaryFile>

#include <memory>

// A drawing as the conversion reads it, twice: the named file itself, or, for
// standard input ("-") and inputs that give their bytes only once (a pipe, a
// FIFO), a copy in a temporary file that is removed with this object. A file
// whose name Qt cannot reach (bytes that are no UTF-8) is read through a
// descriptor of its own.
class ReadableInput
{
public:
    /// Makes `input` readable twice, counting the bytes it copies in `progress` (total unknown).
    /// Throws ConversionError(OpenFailed) naming the input when it cannot be read or copied, and
    /// ConversionError(Cancelled) when `progress` asks for a cancel during the copy.
    ReadableInput(const QString &input, ConversionProgress &progress);
    ~ReadableInput();
    ReadableInput(const ReadableInput &) = delete;
    ReadableInput &operator=(const ReadableInput &) = delete;

    /// What the conversion opens: the input, or its copy.
    QString path() const;

    /// What messages call the input: InputName() of it.
    const QString &name() const { return m_name; }

    /// `error` naming this input where it names the copy.
    ConversionError named(const ConversionError &error) const;

private:
    void copy(int source, ConversionProgress &progress);

    QString m_input;
    QString m_name;
    std::unique_ptr<TemporaryFile> m_removedIfInterrupted; // the copy; declared first, so forgotten once removed
    std::unique_ptr<QTemporaryFile> m_copy;
    int m_alias = -1; // the descriptor that a name Qt cannot reach is read through
};

/// The name that stands for standard input and standard output on the command line.
inline const QString StandardStream = QStringLiteral("-");

/// What messages call the input `input`: its path, or "(standard input)" for "-".
QString InputName(const QString &input);

/// What messages call the output `output`: its path, or "(standard output)" for "-".
QString OutputName(const QString &output);
