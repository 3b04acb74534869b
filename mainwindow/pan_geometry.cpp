#include "pan_geometry.h"

#include "numbers.h"

#include <algorithm>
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
