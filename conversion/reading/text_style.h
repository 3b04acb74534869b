#pragma once

#include <string>
#include <string_view>

// One record of the STYLE table: the font and the defaults that TEXT, MTEXT
// and attributes naming it start from.
struct TextStyle
{
    std::string name;          // code 2, as in the file
    int flags = 0;             // code 70: 1 = a shape file, not a text style; 4 = vertical text
    double fixedHeight = 0;    // code 40, drawing units; 0 = not fixed
    double widthFactor = 1;    // code 41
    double obliqueDegrees = 0; // code 50, degrees from the vertical, clockwise
    int generation = 0;        // code 71: 2 = backward (mirrored in x), 4 = upside down (mirrored in y)
    std::string fontFile;      // code 3: "txt", "romans.shx", "arial.ttf", a family name, or empty
    std::string bigFontFile;   // code 4: the font for Asian characters, e.g. "bigfont.shx"
};

/// Takes one group code of a STYLE table record and its value; returns false, changing nothing,
/// for a code the style does not keep. Throws ConversionError(TypeMismatch) for a text where a number
/// belongs, ConversionError(Overflow) for a flag out of the 32-bit range.
bool TakeStyleCode(TextStyle &style, int code, std::string_view value);
