#pragma once

#include <QtGlobal>

#include <string_view>

// Values of group-code pairs that an entity's data takes one by one, read as
// the reader's ReadValue reads them: an empty value counts as 0.

/// The value text (blanks around it already dropped) as a number; empty gives 0.
/// Throws ConversionError(TypeMismatch) for a text that spells no number.
double PairNumber(std::string_view value);

/// The value text as a signed 32-bit integer, rounded with halves to even; empty gives 0.
/// Throws ConversionError(TypeMismatch) for a text, ConversionError(Overflow) outside the range.
qint32 PairInteger(std::string_view value);
