#include "extrusion.h"

#include <cmath>

void Extrusion::take(int code, double value)
{
    if (code == 210)
        x = value;
    else if (code == 220)
        y = value;
    else if (code == 230)
        z = value;
}

bool Extrusion::mirrors() const
{
    // Near the z axis the arbitrary axis rule takes the entity's x axis as
    // world y cross the normal, which is minus world x when the normal points down.
    const double length = std::sqrt(x * x + y * y + z * z);
    return z < 0 && std::abs(x) < length / 64 && std::abs(y) < length / 64;
}

void Extrusion::axes(double ax[3], double ay[3]) const
{
    const double length = std::sqrt(x * x + y * y + z * z);
    const double n[3] = {x / length, y / length, z / length};
    double a[3];
    if (std::abs(n[0]) < 1.0 / 64 && std::abs(n[1]) < 1.0 / 64) // world y cross n
        a[0] = n[2], a[1] = 0, a[2] = -n[0];
    else // world z cross n
        a[0] = -n[1], a[1] = n[0], a[2] = 0;
    const double al = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    for (int i = 0; i < 3; ++i)
        ax[i] = a[i] / al;
    // n cross ax
    ay[0] = n[1] * ax[2] - n[2] * ax[1];
    ay[1] = n[2] * ax[0] - n[0] * ax[2];
    ay[2] = n[0] * ax[1] - n[1] * ax[0];
}

QTransform Extrusion::toPlanView(double elevation) const
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0) || !std::isfinite(length) || (x == 0 && y == 0 && z > 0))
        return {};
    if (mirrors() && x == 0 && y == 0)
        return QTransform(-1, 0, 0, 1, 0, 0);
    double ax[3], ay[3];
    axes(ax, ay);
    // A tilted plane's elevation moves it sideways in the plan view.
    const double e = std::isfinite(elevation) ? elevation / length : 0;
    // QTransform maps a row vector: (x, y) -> (x m11 + y m21 + dx, x m12 + y m22 + dy).
    return QTransform(ax[0], ax[1], ay[0], ay[1], e * x, e * y);
}
