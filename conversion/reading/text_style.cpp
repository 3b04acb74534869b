#include "text_style.h"

#include "dxf_field.h"

bool TakeStyleCode(TextStyle &style, int code, std::string_view value)
{
    switch (code) {
    case 2: style.name.assign(value); return true;
    case 3: style.fontFile.assign(value); return true;
    case 4: style.bigFontFile.assign(value); return true;
    case 40: style.fixedHeight = DxfNumber(value); return true;
    case 41: style.widthFactor = DxfNumber(value); return true;
    case 50: style.obliqueDegrees = DxfNumber(value); return true;
    case 70: style.flags = DxfInteger(value); return true;
    case 71: style.generation = DxfInteger(value); return true;
    default: return false;
    }
}
