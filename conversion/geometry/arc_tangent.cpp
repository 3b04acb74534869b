#include "arc_tangent.h"

#include <cmath>

double ArcTangent(double y, double x)
{
    // The constants keep fifteen significant digits, as the ellipse's angles always have.
    constexpr double Pi = 3.14159265358979;
    constexpr double HalfPi = 1.570796326794895;
    constexpr double ThreeHalvesPi = 4.712388980384685;
    constexpr double TwoPi = 6.28318530717958;
    if (x != 0) {
        const double t = std::atan(y / x);
        if (x < 0)
            return t + Pi;
        if (y < 0)
            return t + TwoPi;
        return t;
    }
    return y > 0 ? HalfPi : ThreeHalvesPi;
}
