#pragma once

#include <string_view>

// Reading one group code's value into a field, for the entity and table
// records that are filled pair by pair.

/// The value as a number, blanks around it ignored; an empty value is 0.
/// Throws ConversionError(TypeMismatch) for a text, as DxfValue::number() does.
double DxfNumber(std::string_view value);

/// The value as a whole number (halves to even). Throws ConversionError(TypeMismatch) for a text,
/// ConversionError(Overflow) outside the 32-bit range.
int DxfInteger(std::string_view value);
