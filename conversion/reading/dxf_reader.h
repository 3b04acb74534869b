#pragma once

#include "conversion_error.h"
#include "conversion_progress.h"
#include "dxf_value.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <memory>
#include <string_view>

// One group code and its value line, as an entity's reading takes them.
struct DxfPair
{
    int code = 0;           // the group code
    std::string_view value; // the whole value line, blanks around it dropped; valid until the next read
    qint64 line = 0;        // the value's 1-based line

    /// The value as a number: empty counts as 0. Throws ConversionError(TypeMismatch) for a text.
    double number() const;
    /// The value as a signed 32-bit integer, rounded (halves to even); a text or an empty value is 0.
    /// Throws ConversionError(Overflow) for a number outside the 32-bit range.
    qint32 integer() const;
    /// The value as a signed 32-bit integer, rounded (halves to even), where a text is no more allowed than
    /// in arithmetic: empty counts as 0. Throws ConversionError(TypeMismatch) for a text,
    /// ConversionError(Overflow) for a number outside the 32-bit range.
    qint32 wholeNumber() const;
    /// True when the value is exactly `text`, case included.
    bool is(std::string_view text) const { return value == text; }
};

// The only code that touches a DXF file. It cuts the file into values and
// counts lines: blanks and tabs before a value are skipped; a value ends at a
// comma or at a line end (CR LF, a lone LF or a lone CR); a value that starts
// with a double quote runs to the next double quote on its line, without the
// quotes, and what follows it up to the comma or line end is dropped. Blanks at
// the end of an unquoted value are not part of it. The file is read in blocks;
// nothing of it is kept beyond the block being cut.
class DxfReader
{
public:
    /// Opens `path` for reading. Throws ConversionError(OpenFailed) when it cannot be
    /// opened, ConversionError(BadFile) for a binary DXF.
    /// `progress`, when given, counts the bytes read and is asked for a cancel at each block; a cancel
    /// throws ConversionError(Cancelled).
    explicit DxfReader(const QString &path, ConversionProgress *progress = nullptr);
    /// Reads `text` (not copied: it must outlive the reader), whose first line is line `firstLine` of the
    /// file named `name` in messages. Never fails.
    DxfReader(const QByteArray &text, const QString &name, qint64 firstLine);
    /// Reads from an open `device` (not owned; it must outlive the reader), named `name` in messages.
    /// Throws ConversionError(BadFile) for a binary DXF.
    DxfReader(QIODevice &device, const QString &name, ConversionProgress *progress = nullptr);
    ~DxfReader();
    DxfReader(const DxfReader &) = delete;
    DxfReader &operator=(const DxfReader &) = delete;

    /// The next value's text; valid until the next read. Throws ConversionError(EndOfFile)
    /// when the file has no value left, ConversionError(BadFile) for a NUL byte or a line over 64 KiB.
    std::string_view next();

    /// The rest of the current line as one value, commas and quotes included, as a DXF value
    /// line is meant: blanks around it dropped. Valid until the next read; fails as next() does.
    std::string_view nextLine();

    // The entity handlers read code and value lines through these, so that a
    // comma inside a value line never shifts the pairs.

    /// The next value line as a number when its text spells a decimal number, empty when it is empty, else its text.
    DxfValue ReadValue();

    /// The next value line as a signed 32-bit integer: a number rounded (halves to even), a text or an
    /// empty value 0. Throws ConversionError(Overflow) for a number outside the 32-bit range.
    qint32 ReadInteger();

    /// The next line as a DXF group code, a whole number. Throws ConversionError(BadFile) otherwise.
    int ReadGroupCode();

    /// The next group code and its value line; fails as ReadGroupCode() and nextLine() do.
    DxfPair nextPair();

    /// The next pair of the record being read into `pair`; false, leaving the value unread, at group
    /// code 0, where the next record starts. Fails as nextPair() does.
    bool nextInRecord(DxfPair &pair);

    /// Makes the next read take the last value line again (once, right after nextLine()).
    void unread();

    /// The byte offset in the file of what the next read takes, and the line it stands on;
    /// seek() returns there later (for re-reading a part of the file). seek() throws
    /// ConversionError(OpenFailed) when the device cannot seek.
    qint64 offset() const { return m_bufferStart + qint64(m_pos); }
    qint64 currentLine() const { return m_line; }
    void seek(qint64 offset, qint64 line);

    /// The 1-based line on which the last value taken starts; 0 before the first.
    qint64 line() const { return m_valueLine; }

    const QString &path() const { return m_path; }

    /// Makes the reader fail with ConversionError(Cancelled) at its next block once `*stop` is true
    /// (not owned; it must outlive the reader), beside the progress's own cancel.
    void setStopFlag(const std::atomic<bool> *stop) { m_stop = stop; }

private:
    std::string_view take(bool cutAtCommas);
    void start();
    void refill();
    [[noreturn]] void fail(ConversionError::Kind kind, const QString &cause) const;

    QString m_path;
    QFile m_file;
    QIODevice *m_device = nullptr; // m_file, or the device given
    ConversionProgress *m_progress = nullptr;
    const std::atomic<bool> *m_stop = nullptr;
    std::unique_ptr<char[]> m_buffer;
    const char *m_data = nullptr; // what is cut: m_buffer, or the text given
    qint64 m_bufferStart = 0; // the file offset of the buffer's first byte
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    qint64 m_line = 1;      // the line that m_pos stands on
    qint64 m_valueLine = 0; // the line of the last value taken
    std::size_t m_lastStart = 0; // where the last take began in the buffer, and its line, for unread()
    qint64 m_lastStartLine = 1;
};

/// Skips the rest of an entity or table record: its pairs up to the next group code 0, whose value stays.
/// Fails as DxfReader::nextPair() does.
void SkipRecord(DxfReader &reader);
