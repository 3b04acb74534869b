#include "numbers.h"

#include "conversion_error.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace {
template <typename Int>
Int wholeNumber(double value)
{
    const double r = RoundHalfEven(value);
    if (!(r >= double(std::numeric_limits<Int>::min()) && r <= double(std::numeric_limits<Int>::max())))
        throw ConversionError(ConversionError::Kind::Overflow,
                              QStringLiteral("overflow: %1 does not fit a %2-bit whole number; check the coordinates, "
                                             "or try a smaller multiplier")
                                  .arg(value, 0, 'g', 17)
                                  .arg(sizeof(Int) * 8));
    return Int(r);
}
} // namespace

qint32 WholeNumber(double value) { return wholeNumber<qint32>(value); }

qint16 WholeNumber16(double value) { return wholeNumber<qint16>(value); }

bool ParseDxfNumber(std::string_view text, double &value)
{
    if (text.empty())
        return false;
    std::size_t start = 0;
    if (text[0] == '+' || text[0] == '-')
        start = 1;
    // from_chars would also take "inf", "nan" and a second sign; DXF spells none of them.
    if (start >= text.size() || !((text[start] >= '0' && text[start] <= '9') || text[start] == '.'))
        return false;
    if (text[0] == '+')
        text.remove_prefix(1);
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ptr != end)
        return false;
    if (ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is no usable number.
        const std::string copy(text);
        const double v = std::strtod(copy.c_str(), nullptr);
        if (std::isinf(v))
            return false;
        value = v;
        return true;
    }
    return ec == std::errc();
}

bool ParseSettingNumber(const QString &text, double &value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QLocale locale;
    const QString sep = locale.decimalPoint();
    if (sep != QLatin1String(".") && t.count(sep) == 1 && !t.contains(QLatin1Char('.')))
        t.replace(sep, QLatin1String("."));
    const QByteArray bytes = t.toLatin1();
    return ParseDxfNumber(std::string_view(bytes.constData(), std::size_t(bytes.size())), value);
}

double SettingNumber(const QString &text, const char *what)
{
    double value = 0;
    if (!ParseSettingNumber(text, value))
        throw ConversionError(ConversionError::Kind::InvalidSetting,
                              QStringLiteral("the %1 \"%2\" is not a number").arg(QLatin1String(what), text));
    return value;
}

double RoundDownSignificant(double value, int digits)
{
    if (!(value > 0) || !std::isfinite(value))
        return value;
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - (digits - 1));
    return std::floor(value / unit) * unit;
}
