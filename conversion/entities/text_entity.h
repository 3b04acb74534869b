#pragma once

#include "single_line_text.h"

#include <string_view>

// One TEXT, ATTRIB or ATTDEF entity's own group codes, taken pair by pair.
// The codes that every entity has (layer, colour, ...) are not its business.
class TextEntity : public SingleLineText
{
public:
    using SingleLineText::SingleLineText;

    /// Takes one group code and its value; returns false, changing nothing, for a code that is not
    /// the entity's own. Throws ConversionError(TypeMismatch) for a text where a number belongs,
    /// ConversionError(Overflow) for a flag out of the 32-bit range.
    bool take(int code, std::string_view value);

private:
    bool m_embedded = false; // after code 101: an embedded MTEXT's codes, which are not the attribute's
};
