#include "dxf_reader.h"

#include "conversion_error.h"
#include "numbers.h"

#include <array>
#include <charconv>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// The fuzzing build reads in small blocks, to reach the block boundaries often.
#ifndef VANTOREL_READER_BLOCK
#define VANTOREL_READER_BLOCK (1 << 20)
#define VANTOREL_READER_LOOKAHEAD (1 << 16)
#endif
constexpr std::size_t BlockSize = VANTOREL_READER_BLOCK;
// A value and its line end always fit within this much of what is buffered.
constexpr std::size_t Lookahead = VANTOREL_READER_LOOKAHEAD;
constexpr std::size_t Capacity = BlockSize + Lookahead;

constexpr char BinarySentinel[] = "AutoCAD Binary DXF\r\n\x1a";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Which characters end a value's text: in a whole value line, in a value the
// driver cuts, and inside double quotes. A NUL always ends it, to be refused.
using StopTable = std::array<bool, 256>;
constexpr StopTable stopsAt(char extra)
{
    StopTable t{};
    t['\n'] = t['\r'] = t[0] = true;
    if (extra)
        t[static_cast<unsigned char>(extra)] = true;
    return t;
}
constexpr StopTable LineStops = stopsAt(0);
constexpr StopTable ValueStops = stopsAt(',');
constexpr StopTable QuotedStops = stopsAt('"');
} // namespace

DxfReader::DxfReader(const QString &path, ConversionProgress *progress)
    : m_path(path), m_file(path), m_device(&m_file), m_progress(progress), m_buffer(new char[Capacity]),
      m_data(m_buffer.get())
{
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(ConversionError::Kind::OpenFailed, QStringLiteral("cannot open the file: %1").arg(m_file.errorString()));
    start();
}

DxfReader::DxfReader(QIODevice &device, const QString &name, ConversionProgress *progress)
    : m_path(name), m_device(&device), m_progress(progress), m_buffer(new char[Capacity]), m_data(m_buffer.get())
{
    if (!device.isReadable())
        fail(ConversionError::Kind::OpenFailed, QStringLiteral("cannot read the file: %1").arg(device.errorString()));
    m_bufferStart = device.isSequential() ? 0 : device.pos();
    start();
}

DxfReader::DxfReader(const QByteArray &text, const QString &name, qint64 firstLine)
    : m_path(name), m_data(text.constData()), m_end(std::size_t(text.size())), m_eof(true), m_line(firstLine)
{
}

void DxfReader::start()
{
    refill();
    // Binary data is refused before any of it is taken for group codes, naming the line it is on.
    if (const void *nul = std::memchr(m_buffer.get(), 0, m_end)) {
        const char *buf = m_buffer.get();
        const std::size_t at = std::size_t(static_cast<const char *>(nul) - buf);
        // Line ends counted as take() counts them: a CR with the LF or CR LF after it is one.
        qint64 line = 1;
        for (std::size_t i = 0; i < at; ++i) {
            if (buf[i] == '\n')
                ++line;
            else if (buf[i] == '\r') {
                ++line;
                if (i + 2 < at && buf[i + 1] == '\r' && buf[i + 2] == '\n')
                    ++i;
                if (i + 1 < at && buf[i + 1] == '\n')
                    ++i;
            }
        }
        const std::size_t sentinel = sizeof(BinarySentinel) - 1;
        if (!(m_end >= sentinel && std::memcmp(buf, BinarySentinel, sentinel) == 0)) {
            m_valueLine = line;
            fail(ConversionError::Kind::BadFile, QStringLiteral("this is not a text DXF file (it holds binary data)"));
        }
    }
    const std::size_t sentinel = sizeof(BinarySentinel) - 1;
    if (m_end >= sentinel && std::memcmp(m_buffer.get(), BinarySentinel, sentinel) == 0)
        fail(ConversionError::Kind::BadFile,
             QStringLiteral("this is a binary DXF file; save the drawing as an ASCII DXF file and open that"));
    // Editors that save UTF-8 may put a byte-order mark before the first group code.
    if (m_bufferStart == 0 && m_end >= 3 && std::memcmp(m_buffer.get(), "\xEF\xBB\xBF", 3) == 0)
        m_pos = 3;
}

DxfReader::~DxfReader() = default;

void DxfReader::fail(ConversionError::Kind kind, const QString &cause) const
{
    ConversionError error(kind, cause);
    error.setPlace(m_path, m_valueLine);
    throw error;
}

void DxfReader::refill()
{
    char *buf = m_buffer.get();
    if (m_pos > 0) {
        std::memmove(buf, buf + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_bufferStart += qint64(m_pos);
        m_pos = 0;
    }
    while (!m_eof && m_end < Capacity) {
        const qint64 n = m_device->read(buf + m_end, qint64(Capacity - m_end));
        if (n < 0)
            fail(ConversionError::Kind::OpenFailed,
                 QStringLiteral("cannot read the file: %1").arg(m_device->errorString()));
        if (n == 0)
            m_eof = true;
        m_end += std::size_t(n);
        if (m_progress)
            m_progress->bytesRead.fetch_add(n, std::memory_order_relaxed);
    }
    if ((m_progress && m_progress->cancelRequested.load(std::memory_order_relaxed)) ||
        (m_stop && m_stop->load(std::memory_order_relaxed)))
        fail(ConversionError::Kind::Cancelled, QStringLiteral("the conversion was cancelled"));
}

std::string_view DxfReader::next() { return take(true); }

std::string_view DxfReader::nextLine() { return take(false); }

namespace {
// The first of `buf[i, end)` that `stops` holds, or `end`; sixteen bytes at a time where SSE2 is there.
std::size_t findStop(const char *buf, std::size_t i, std::size_t end, const StopTable &stops, char extra)
{
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), nul = _mm_setzero_si128();
    const __m128i other = _mm_set1_epi8(extra ? extra : '\n');
    for (; i + 16 <= end; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(buf + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, other)));
        if (const int mask = _mm_movemask_epi8(hit))
            return i + std::size_t(__builtin_ctz(unsigned(mask)));
    }
#else
    (void)extra;
#endif
    while (i < end && !stops[static_cast<unsigned char>(buf[i])])
        ++i;
    return i;
}
} // namespace

std::string_view DxfReader::take(bool cut)
{
    if (!m_eof && m_end - m_pos < Lookahead)
        refill();
    const char *buf = m_data;
    m_lastStart = m_pos;
    m_lastStartLine = m_line;
    // Blanks before the value; past the lookahead, a long run of them may need more of the file.
    const std::size_t ample = m_eof ? m_end : m_end - Lookahead;
    while (m_pos < ample && isBlank(buf[m_pos]))
        ++m_pos;
    if (m_pos >= ample) {
        for (;;) {
            if (!m_eof && m_end - m_pos < Lookahead) {
                refill();
                buf = m_data;
                m_lastStart = 0; // the blanks taken so far are gone; taking again starts after them
            }
            if (m_pos == m_end) {
                // Reported at the last line that held a value.
                fail(ConversionError::Kind::EndOfFile, QStringLiteral("unexpected end of file"));
            }
            if (!isBlank(buf[m_pos]))
                break;
            ++m_pos;
        }
    }
    m_valueLine = m_line;

    std::size_t begin = m_pos, stop = m_pos;
    const bool quoted = cut && buf[m_pos] == '"';
    if (quoted)
        ++begin;
    // The end of the value's text: a closing quote, or a comma or a line end.
    std::size_t i = quoted ? findStop(buf, begin, m_end, QuotedStops, '"')
                    : cut  ? findStop(buf, begin, m_end, ValueStops, ',')
                           : findStop(buf, begin, m_end, LineStops, 0);
    stop = i;
    if (quoted && i < m_end && buf[i] == '"')
        while (i < m_end && buf[i] != ',' && buf[i] != '\n' && buf[i] != '\r' && buf[i] != '\0')
            ++i;
    if (i == m_end && !m_eof)
        fail(ConversionError::Kind::BadFile, QStringLiteral("the line is longer than %1 characters").arg(Lookahead));
    if (i < m_end && buf[i] == '\0')
        fail(ConversionError::Kind::BadFile, QStringLiteral("this is not a text DXF file (it holds binary data)"));

    // Take the delimiter. CR CR LF, left by converting line ends twice, is one line end.
    if (i < m_end) {
        if (buf[i] == '\r') {
            ++m_line;
            ++i;
            if (i + 1 < m_end && buf[i] == '\r' && buf[i + 1] == '\n')
                ++i;
            if (i < m_end && buf[i] == '\n')
                ++i;
        } else {
            if (buf[i] == '\n')
                ++m_line;
            ++i;
        }
    }
    m_pos = i;

    if (!quoted)
        while (stop > begin && isBlank(buf[stop - 1]))
            --stop;
    return std::string_view(buf + begin, stop - begin);
}

DxfValue DxfReader::ReadValue()
{
    const std::string_view text = nextLine();
    if (text.empty())
        return {};
    double number = 0;
    if (ParseDxfNumber(text, number))
        return DxfValue::fromNumber(number);
    return DxfValue::fromText(text, m_valueLine);
}

qint32 DxfReader::ReadInteger()
{
    const DxfValue value = ReadValue();
    if (value.kind() != DxfValue::Kind::Number)
        return 0;
    try {
        return WholeNumber(value.number());
    } catch (ConversionError &error) {
        error.setPlace(m_path, m_valueLine);
        throw;
    }
}

int DxfReader::ReadGroupCode()
{
    const std::string_view text = nextLine();
    // Nearly every code is one to four digits.
    if (!text.empty() && text.size() <= 4) {
        int code = 0;
        bool digits = true;
        for (const char c : text) {
            digits = digits && c >= '0' && c <= '9';
            code = code * 10 + (c - '0');
        }
        if (digits)
            return code;
    }
    int code = 0;
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, code);
    if (text.empty() || ec != std::errc() || ptr != end)
        fail(ConversionError::Kind::BadFile,
             QStringLiteral("invalid group code \"%1\"")
                 .arg(QString::fromUtf8(text.data(), qsizetype(std::min<std::size_t>(text.size(), 80)))));
    return code;
}

bool DxfReader::nextInRecord(DxfPair &pair)
{
    pair.code = ReadGroupCode();
    if (pair.code == 0)
        return false;
    pair.value = nextLine();
    pair.line = m_valueLine;
    return true;
}

void DxfReader::unread()
{
    m_pos = m_lastStart;
    m_line = m_lastStartLine;
}

DxfPair DxfReader::nextPair()
{
    DxfPair pair;
    pair.code = ReadGroupCode();
    pair.value = nextLine();
    pair.line = m_valueLine;
    return pair;
}

void DxfReader::seek(qint64 offset, qint64 line)
{
    if (offset >= m_bufferStart && offset <= m_bufferStart + qint64(m_end)) {
        m_pos = std::size_t(offset - m_bufferStart);
    } else {
        if (!m_device || m_device->isSequential() || !m_device->seek(offset))
            fail(ConversionError::Kind::OpenFailed, QStringLiteral("cannot read the file again: it cannot seek"));
        m_bufferStart = offset;
        m_pos = m_end = 0;
        m_eof = false;
        refill();
    }
    m_line = line;
}

double DxfPair::number() const
{
    if (value.empty())
        return 0;
    double n = 0;
    if (ParseDxfNumber(value, n))
        return n;
    return DxfValue::fromText(value, line).number(); // throws the type mismatch
}

namespace {
// The whole-number conversion of a pair's value, its failure placed on the pair's line.
qint32 wholeNumberOn(double n, qint64 line)
{
    try {
        return WholeNumber(n);
    } catch (ConversionError &error) {
        error.setPlace(QString(), line);
        throw;
    }
}
} // namespace

qint32 DxfPair::integer() const
{
    double n = 0;
    if (value.empty() || !ParseDxfNumber(value, n))
        return 0;
    return wholeNumberOn(n, line);
}

qint32 DxfPair::wholeNumber() const { return wholeNumberOn(number(), line); }

void SkipRecord(DxfReader &reader)
{
    while (reader.ReadGroupCode() != 0)
        reader.nextLine();
}
