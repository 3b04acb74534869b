#include "form1_rules.h"

#include "numbers.h"

#include <cmath>

bool IsNumericText(const QString &text)
{
    double ignored = 0;
    return ParseSettingNumber(text, ignored);
}

QString RoundedSettingText(const QString &text)
{
    double value = 0;
    if (!ParseSettingNumber(text, value))
        return text;
    const double whole = RoundHalfEven(value);
    // Beyond 2^53 a double holds only whole numbers anyway; the exponent form stays readable
    // and reads back as the same number.
    if (std::abs(whole) < 9007199254740992.0)
        return QString::number(qint64(whole));
    return QString::number(whole, 'g', 17);
}

QString BmpFileName(const QString &name)
{
    // Exactly these three spellings count; ".bMp" and the like get the extension added.
    for (const char *extension : {".bmp", ".BMP", ".Bmp"}) {
        if (name.endsWith(QLatin1String(extension), Qt::CaseSensitive))
            return name;
    }
    return name + QLatin1String(".bmp");
}
