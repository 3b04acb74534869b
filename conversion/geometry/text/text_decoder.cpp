#include "text_decoder.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>

namespace {
bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Bytes in the named encoding; Latin-1 where Qt has no converter for it (a build without ICU).
QString decodeAs(const QByteArray &encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// The number written by `count` hex digits at `at`, or -1.
int hexNumber(const QString &text, qsizetype at, int count)
{
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = hexValue(text[at + i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// \M+N: which Asian code page the two bytes that follow are in.
QByteArray multiByteEncoding(QChar n)
{
    switch (n.unicode()) {
    case '1': return "Shift_JIS"; // 932
    case '2': return "Big5";      // 950
    case '3': return "windows-949";
    case '5': return "GBK"; // 936
    default: return {};      // 4 is Johab, which Qt cannot read
    }
}

// Resolves \U+XXXX and \M+NXXXX. A backslash that a backslash before it
// escapes (MTEXT writes "\\" for one) starts no escape.
QString resolveEscapes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'\\' || i + 2 >= text.size() || text[i + 2] != u'+') {
            out += c;
            // Copy an escaped backslash whole, so that its second half starts nothing.
            if (c == u'\\' && i + 1 < text.size() && text[i + 1] == u'\\')
                out += text[++i];
            ++i;
            continue;
        }
        const QChar kind = text[i + 1];
        if (kind == u'U') {
            const int unit = hexNumber(text, i + 3, 4);
            if (unit >= 0) {
                out += QChar(char16_t(unit));
                i += 7;
                continue;
            }
        } else if (kind == u'M' && i + 3 < text.size() && text[i + 3] >= u'1' && text[i + 3] <= u'5') {
            const QByteArray encoding = multiByteEncoding(text[i + 3]);
            const int code = hexNumber(text, i + 4, 4);
            if (code >= 0) {
                const char pair[2] = {char(code >> 8), char(code & 0xFF)};
                out += encoding.isEmpty() ? QString(QChar::ReplacementCharacter)
                                          : decodeAs(encoding, QByteArrayView(pair, 2));
                i += 8;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// The number in "AC1021", or 0.
int versionNumber(std::string_view version)
{
    if (version.size() < 3 || (version[0] != 'A' && version[0] != 'a') || (version[1] != 'C' && version[1] != 'c'))
        return 0;
    int number = 0;
    const auto [end, ec] = std::from_chars(version.data() + 2, version.data() + version.size(), number);
    return ec == std::errc() ? number : 0;
}
} // namespace

QByteArray CodePageEncoding(std::string_view codePage)
{
    QByteArray name = QByteArray(codePage.data(), qsizetype(codePage.size())).trimmed().toUpper();
    auto numberAfter = [&name](const char *prefix) {
        return name.startsWith(prefix) ? name.mid(qsizetype(qstrlen(prefix))) : QByteArray();
    };
    QByteArray encoding;
    if (const QByteArray n = numberAfter("ANSI_"); !n.isEmpty()) {
        if (n == "932")
            encoding = "Shift_JIS";
        else if (n == "936")
            encoding = "GBK";
        else if (n == "949")
            encoding = "windows-949";
        else if (n == "950")
            encoding = "Big5";
        else
            encoding = "windows-" + n;
    } else if (const QByteArray n = numberAfter("DOS"); !n.isEmpty()) {
        encoding = n == "932" ? QByteArray("Shift_JIS") : "IBM" + n;
    } else if (const QByteArray n = numberAfter("ISO8859-"); !n.isEmpty()) {
        encoding = "ISO-8859-" + n;
    } else if (name == "MACINTOSH") {
        encoding = "macintosh";
    } else if (name == "UTF8" || name == "UTF-8") {
        encoding = "UTF-8";
    }
    if (encoding.isEmpty() || !QStringDecoder(encoding.constData()).isValid())
        return {};
    return encoding;
}

DxfTextDecoder DxfTextDecoder::ForHeader(std::string_view acadVersion, std::string_view codePage)
{
    DxfTextDecoder decoder;
    if (const QByteArray encoding = CodePageEncoding(codePage); !encoding.isEmpty())
        decoder.m_codePage = encoding;
    const int version = versionNumber(acadVersion);
    // Without a version, trust UTF-8 where the bytes are valid UTF-8.
    decoder.m_utf8 = version == 0 || version >= 1021 || decoder.m_codePage == "UTF-8";
    return decoder;
}

QString DxfTextDecoder::decode(std::string_view bytes) const
{
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    QString text;
    if (isAscii(bytes)) {
        text = QString::fromLatin1(view);
    } else if (m_utf8) {
        // A value that is no valid UTF-8 was written in the legacy code page
        // by a program that ignored the version; read all of it that way.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8.decode(view);
        if (utf8.hasError())
            text = decodeAs(m_codePage, view);
    } else {
        text = decodeAs(m_codePage, view);
    }
    if (bytes.find('\\') != std::string_view::npos &&
        (text.contains(QLatin1String("\\U+")) || text.contains(QLatin1String("\\M+"))))
        text = resolveEscapes(text);
    return text;
}
