#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

// Turns the bytes of a DXF text value into characters. Files of a version
// before AC1021 are written in the code page that $DWGCODEPAGE names; later
// ones in UTF-8. Both may carry \U+XXXX (a UTF-16 unit) and \M+NXXXX (a
// double-byte character of an Asian code page) escapes.
class DxfTextDecoder
{
public:
    /// The decoder for a file whose header is not known: UTF-8, and where a value is no valid UTF-8,
    /// Windows-1252 for the whole value.
    DxfTextDecoder() = default;

    /// The decoder that a file's header asks for: `acadVersion` is $ACADVER ("AC1015"), `codePage`
    /// $DWGCODEPAGE ("ANSI_1252"); either may be empty when the header lacks it. Never fails: an unknown
    /// code page reads as Windows-1252.
    static DxfTextDecoder ForHeader(std::string_view acadVersion, std::string_view codePage);

    /// The characters of one value, escapes resolved. Never fails: bytes that the encoding cannot
    /// read become U+FFFD, a malformed escape stays as written.
    QString decode(std::string_view bytes) const;

private:
    QByteArray m_codePage = "windows-1252"; // the file's legacy encoding, by its Qt (ICU) name
    bool m_utf8 = true;                     // values are UTF-8; m_codePage reads those that are not
};

/// The Qt encoding name for a $DWGCODEPAGE value ("ANSI_1251" -> "windows-1251", "ANSI_936" -> "GBK");
/// empty for a name it does not know.
QByteArray CodePageEncoding(std::string_view codePage);
