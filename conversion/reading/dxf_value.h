#pragma once

#include <QtGlobal>

#include <string>
#include <string_view>

// What the reader's ReadValue gives: empty, a number, or a text.
class DxfValue
{
public:
    enum class Kind { Empty, Number, Text };

    DxfValue() = default;
    static DxfValue fromNumber(double value);
    static DxfValue fromText(std::string_view text, qint64 line = 0);

    Kind kind() const { return m_kind; }
    bool isText() const { return m_kind == Kind::Text; }

    /// The value in arithmetic: empty counts as 0. Throws ConversionError(TypeMismatch) for a text.
    double number() const
    {
        if (m_kind == Kind::Text)
            throwNotANumber();
        return m_number;
    }
    /// True when the value is that number (an empty value equals 0); a text never equals a number.
    bool equals(double n) const { return m_kind != Kind::Text && m_number == n; }
    /// True when the value is exactly that text, case included.
    bool equals(std::string_view t) const { return m_kind == Kind::Text && m_text == t; }
    const std::string &text() const { return m_text; }

private:
    [[noreturn]] void throwNotANumber() const;

    Kind m_kind = Kind::Empty;
    double m_number = 0;
    std::string m_text;
    qint64 m_line = 0; // where a text was read, for the type-mismatch message
};
