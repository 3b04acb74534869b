#include "pan_geometry.h"

#include "canvas.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

double DragDisplacement(qint32 last, float now) { return (double(last) - double(now)) * 10; }

int StepScrollValue(int value, double delta, int maximum)
{
    const double target = double(value) + delta;
    if (target > maximum)
        return maximum;
    if (target < 0)
        return 0;
    return int(RoundHalfEven(target));
}

qint32 RecordedPosition(float twips)
{
    // A pointer far outside a grabbing canvas must not overflow the record.
    constexpr double low = std::numeric_limits<qint32>::min();
    constexpr double high = std::numeric_limits<qint32>::max();
    return qint32(std::clamp(RoundHalfEven(double(twips)), low, high));
}

int WheelScrollValue(int value, int eighths, int maximum)
{
    const double target = double(value) - double(eighths) * WheelNotchStep / WheelNotch;
    return int(std::clamp(RoundHalfEven(target), 0.0, double(std::max(0, maximum))));
}

double ZoomedMultiplier(double multiplier, int notches) { return multiplier * std::pow(ZoomPerNotch, notches); }

int AnchoredScrollValue(int value, double before, double after, int maximum)
{
    const double target = double(value) + after - before;
    if (!std::isfinite(target))
        return std::clamp(value, 0, std::max(0, maximum));
    return int(std::clamp(RoundHalfEven(target), 0.0, double(std::max(0, maximum))));
}

double FitMultiplier(double multiplier, QSizeF extent)
{
    // A point at the viewport's very edge would fall on the pixel just beyond it.
    const double width = ViewportWidth - TwipsPerPixel, height = ViewportHeight - TwipsPerPixel;
    double scale = std::numeric_limits<double>::infinity();
    if (extent.width() > 0)
        scale = width / extent.width();
    if (extent.height() > 0)
        scale = std::min(scale, height / extent.height());
    if (!std::isfinite(scale))
        return 0;
    return RoundDownSignificant(multiplier * scale, 3);
}
