#pragma once

#include <QString>

#include <exception>
#include <string>

// The one failure type of a conversion. It carries the cause, and once the
// driver has seen it, the file and the DXF line where reading stood.
class ConversionError : public std::exception
{
public:
    enum class Kind {
        EndOfFile,      // the file has no value left
        TypeMismatch,   // text where a number is needed
        Overflow,       // a whole number out of its range
        OpenFailed,     // the DXF file cannot be opened or read
        InvalidSetting, // a setting that the conversion cannot use
        TooLarge,       // the picture would exceed the canvas limit
        BadFile,        // not a text DXF file, or a malformed one
        WriteFailed,    // the picture cannot be written
        Cancelled,      // the user stopped the conversion
    };

    /// A failure of the given kind; `cause` is one plain sentence without the file name.
    ConversionError(Kind kind, QString cause);

    Kind kind() const { return m_kind; }
    const QString &cause() const { return m_cause; }
    const QString &file() const { return m_file; }
    /// DXF line number (1-based) where the failure happened; 0 when it has none.
    qint64 line() const { return m_line; }

    /// Records the file, and the line where the failure has none yet.
    void setPlace(const QString &file, qint64 line);
    /// Moves the line named, if any, by `lines` (up where negative): for a part of a file read with lines
    /// counted from elsewhere.
    void moveDown(qint64 lines);

    /// "FILE:LINE: cause", "FILE: cause" or just the cause, as far as known.
    QString message() const;

    const char *what() const noexcept override;

private:
    Kind m_kind;
    QString m_cause;
    QString m_file;
    qint64 m_line = 0;
    std::string m_what;
};
