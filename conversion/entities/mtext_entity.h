#pragma once

#include "multi_line_text.h"

#include <string_view>

// One MTEXT entity's own group codes, taken pair by pair. The codes that
// every entity has (layer, colour, ...) are not its business.
class MTextEntity : public MultiLineText
{
public:
    using MultiLineText::MultiLineText;

    /// Takes one group code and its value; returns false, changing nothing, for a code that is not
    /// the entity's own. Throws ConversionError(TypeMismatch) for a text where a number belongs,
    /// ConversionError(Overflow) for a flag out of the 32-bit range.
    bool take(int code, std::string_view value);

private:
    bool m_embedded = false; // after code 101: column and context data, whose codes mean other things
    bool m_columns = false;  // after code 75: the column settings, whose 50s are column heights
};
