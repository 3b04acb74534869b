/*
 * Converts one group code's value text into a number or whole number, trimming blanks and letting
 * DxfValue raise the type-mismatch error for text.
 */
#include "dxf_field.h"

#include "dxf_value.h"
#include "numbers.h"

double DxfNumber(std::string_view value)
{
    const auto first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return 0;
    // find_last_not_of cannot return npos here, because the search for `first` already found a
    // non-blank character.
    const std::string_view trimmed = value.substr(first, value.find_last_not_of(" \t") - first + 1);
    double number = 0;
    if (!ParseDxfNumber(trimmed, number))
        DxfValue::fromText(trimmed).number(); // throws the reader's type-mismatch error
    return number;
}

int DxfInteger(std::string_view value) { return WholeNumber(DxfNumber(value)); }
