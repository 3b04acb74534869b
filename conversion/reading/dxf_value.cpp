#include "dxf_value.h"

#include "conversion_error.h"

DxfValue DxfValue::fromNumber(double value)
{
    DxfValue v;
    v.m_kind = Kind::Number;
    v.m_number = value;
    return v;
}

DxfValue DxfValue::fromText(std::string_view text, qint64 line)
{
    DxfValue v;
    v.m_line = line;
    v.m_kind = Kind::Text;
    v.m_text.assign(text);
    return v;
}

void DxfValue::throwNotANumber() const
{
    ConversionError error(ConversionError::Kind::TypeMismatch,
                          QStringLiteral("type mismatch: expected a number, found \"%1\"")
                              .arg(QString::fromUtf8(m_text.data(), qsizetype(std::min<std::size_t>(m_text.size(), 80)))));
    error.setPlace(QString(), m_line);
    throw error;
}
