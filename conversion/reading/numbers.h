#pragma once

#include <QString>
#include <QtGlobal>

#include <cmath>

#include <string_view>

// The number conventions that every part of a conversion shares.

/// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4); stays a double.
inline double RoundHalfEven(double value)
{
    // Adding and taking away 1.5 x 2^52 leaves no fraction, rounded to the nearest even
    // as the processor rounds: the same as nearbyint, without a call on every dot.
    constexpr double Shift = 6755399441055744.0;
    if (value > -2251799813685248.0 && value < 2251799813685248.0) // |value| < 2^51
        return (value + Shift) - Shift;
    return std::nearbyint(value); // already whole, or not a number
}

/// Whole-number conversion to a signed 32-bit integer, halves to even.
/// Throws ConversionError(Overflow) outside the range, or for NaN.
qint32 WholeNumber(double value);

/// Whole-number conversion to a signed 16-bit integer, halves to even.
/// Throws ConversionError(Overflow) outside the range, or for NaN.
qint16 WholeNumber16(double value);

/// Reads a decimal number as DXF writes it: optional sign, digits, a point
/// before the fraction, optional exponent; no blanks. Returns false for
/// anything else, and for a number beyond the double range.
bool ParseDxfNumber(std::string_view text, double &value);

/// The text-to-number reading of the settings texts: blanks around the number
/// are ignored; the point and the locale's decimal separator are both accepted.
/// Returns false for an empty text, letters, or a number beyond the double range.
bool ParseSettingNumber(const QString &text, double &value);

/// `value` (above 0) cut down to `digits` significant digits, as a setting a user would type that
/// stays within it: 12.96 -> 12.9 for 3 digits. Never fails; 0 and below come back as they are.
double RoundDownSignificant(double value, int digits);

/// As ParseSettingNumber, but throws ConversionError(InvalidSetting) naming
/// the setting (`what`, e.g. "DXF multiplier") when the text is not a number.
double SettingNumber(const QString &text, const char *what);
