#include "line_weight.h"

#include "canvas.h"
#include "conversion_state.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>

int LineWeightPixels(int hundredths, double pixelsPerHundredth)
{
    if (hundredths <= 0 || !(pixelsPerHundredth > 0))
        return 0;
    const double pixels = RoundHalfEven(std::min(hundredths, WidestLineWeight) * pixelsPerHundredth);
    return int(std::min(pixels, double(MaxLineWeight)));
}
