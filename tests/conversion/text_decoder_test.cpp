#include "text_decoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct DecodeCase
{
    const char *version;  // $ACADVER
    const char *codePage; // $DWGCODEPAGE
    std::string bytes;
    QString expected;
};

TEST(TextDecoder, ReadsTheEncodingTheHeaderNames)
{
    const DecodeCase cases[] = {
        // Before AC1021 the code page rules, even over bytes that would be valid UTF-8.
        {"AC1015", "ANSI_1252", "Stra\xDF" "e \xB1\x80", QStringLiteral(u"Straße ±€")},
        {"AC1015", "ANSI_1252", "\xC3\xA9", QStringLiteral(u"Ã©")},
        {"AC1015", "ANSI_1251", "\xCF\xF0\xE8\xE2\xE5\xF2", QStringLiteral(u"Привет")},
        {"AC1015", "ANSI_1250", "\xB9\xE8", QStringLiteral(u"ąč")},
        {"AC1015", "ANSI_936", "\xD6\xD0\xCE\xC4", QStringLiteral(u"中文")},
        {"AC1015", "ANSI_932", "\x93\xFA\x96\x7B", QStringLiteral(u"日本")},
        {"AC1009", "DOS866", "\x8F\xE0\xA8", QStringLiteral(u"При")},
        {"AC1015", "ansi_1252", "\xE9", QStringLiteral(u"é")},
        // An unknown code page reads as Windows-1252.
        {"AC1015", "ANSI_9999", "\xE9\x80", QStringLiteral(u"é€")},
        {"AC1015", "", "\xE9", QStringLiteral(u"é")},
        // From AC1021 on, UTF-8; a value that is not valid UTF-8 reads in the code page.
        {"AC1021", "ANSI_1252", "\xC3\xA9\xE2\x8C\x80", QStringLiteral(u"é⌀")},
        {"AC1032", "ANSI_1251", "\xCF\xF0\xE8", QStringLiteral(u"При")},
        {"AC1032", "", "a\xFF" "b", QStringLiteral(u"aÿb")},
        // No header: UTF-8 where it is valid.
        {"", "", "\xC3\xA9", QStringLiteral(u"é")},
        {"", "ANSI_1251", "\xCF", QStringLiteral(u"П")},
        {"AC1015", "ANSI_1252", "plain", QStringLiteral("plain")},
    };
    for (const DecodeCase &c : cases) {
        const DxfTextDecoder decoder = DxfTextDecoder::ForHeader(c.version, c.codePage);
        EXPECT_EQ(decoder.decode(c.bytes), c.expected) << c.version << " " << c.codePage << " " << c.bytes;
    }
}

TEST(TextDecoder, ResolvesUnicodeAndMultiByteEscapes)
{
    const std::pair<const char *, QString> cases[] = {
        {"\\U+00B0C", QStringLiteral(u"°C")},
        {"\\U+0041\\U+0042", QStringLiteral("AB")},
        {"\\U+D83D\\U+DE00", QStringLiteral(u"😀")},          // a surrogate pair
        {"\\M+5D6D0", QStringLiteral(u"中")},                // GBK D6D0
        {"\\M+193FA", QStringLiteral(u"日")},                // Shift_JIS 93FA
        {"\\M+4B0A1", QString(QChar::ReplacementCharacter)}, // Johab, which Qt cannot read
        // Malformed escapes stay as written.
        {"\\U+00G0", QStringLiteral("\\U+00G0")},
        {"\\U+00", QStringLiteral("\\U+00")},
        {"\\M+9ABCD", QStringLiteral("\\M+9ABCD")},
        {"end \\", QStringLiteral("end \\")},
        // An escaped backslash (MTEXT's \\) starts no escape.
        {"\\\\U+0041", QStringLiteral("\\\\U+0041")},
        {"\\\\\\U+0041", QStringLiteral("\\\\A")},
    };
    const DxfTextDecoder decoder;
    for (const auto &[bytes, expected] : cases)
        EXPECT_EQ(decoder.decode(bytes), expected) << bytes;
}

TEST(TextDecoder, NamesCodePagesAsQtDoes)
{
    EXPECT_EQ(CodePageEncoding("ANSI_1252"), QByteArray("windows-1252"));
    EXPECT_EQ(CodePageEncoding(" ANSI_936 "), QByteArray("GBK"));
    EXPECT_EQ(CodePageEncoding("DOS850"), QByteArray("IBM850"));
    EXPECT_EQ(CodePageEncoding("ISO8859-2"), QByteArray("ISO-8859-2"));
    EXPECT_EQ(CodePageEncoding("ANSI_1361"), QByteArray()); // Johab
    EXPECT_EQ(CodePageEncoding("KLINGON"), QByteArray());
    EXPECT_EQ(CodePageEncoding(""), QByteArray());
}
} // namespace
