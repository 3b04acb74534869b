/*
 * Converts system names between bytes and QString text that round-trips exactly. SystemText walks
 * the bytes, keeps each sequence that utf8Sequence accepts as its character, and turns every other
 * byte b into the lone surrogate EscapeBase + b. SystemBytes walks the text back, writing
 * surrogate pairs and ordinary characters as UTF-8 and each escape as its single byte.
 * QtReachesName compares Qt's encoding of a name with SystemBytes.
 */
#include "system_names.h"

#include <QFile>

namespace {
// Only bytes 0x80..0xFF are ever escaped, since every byte below 0x80 is a valid one-byte
// sequence, so escapes stay within U+DC80..U+DCFF.
constexpr char16_t EscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at `at` (its code point in `code`), or 0.
int utf8Sequence(const unsigned char *at, qsizetype left, char32_t &code)
{
    const unsigned char lead = at[0];
    int length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and leads from 0xF5 up would
    // pass U+10FFFF, so they fall to the final branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (at[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are no valid UTF-8.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}
} // namespace

QString SystemText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = utf8Sequence(data + i, bytes.size() - i, code);
        // Only the lead byte is escaped before reading resumes: for bytes E9 41, E9 claims three
        // bytes, 41 is no continuation byte, so E9 becomes U+DCE9 and 41 is then read as 'A'.
        if (length == 0) {
            text += QChar(char16_t(EscapeBase + data[i]));
            ++i;
            continue;
        }
        // Code points above U+FFFF come out as a surrogate pair, which SystemBytes recognises as a
        // pair and writes back as the same four bytes.
        text += QString::fromUcs4(&code, 1);
        i += length;
    }
    return text;
}

QByteArray SystemBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes += text.mid(i, 2).toUtf8();
            ++i;
        } else if (c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF) {
            bytes += char(c - EscapeBase);
        } else {
            bytes += QString(QChar(c)).toUtf8();
        }
    }
    return bytes;
}

bool QtReachesName(const QString &name) { return QFile::encodeName(name) == SystemBytes(name); }
