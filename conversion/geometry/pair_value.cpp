#include "pair_value.h"

#include "dxf_value.h"
#include "numbers.h"

double PairNumber(std::string_view value)
{
    double number = 0;
    if (value.empty() || ParseDxfNumber(value, number))
        return number;
    // The same failure, message and all, as arithmetic on a text that ReadValue gave.
    return DxfValue::fromText(value).number();
}

qint32 PairInteger(std::string_view value) { return WholeNumber(PairNumber(value)); }
