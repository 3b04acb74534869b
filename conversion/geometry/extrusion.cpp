#include "extrusion.h"

#include "dxf_reader.h"

#include <cmath>

bool Extrusion::read(int code, DxfReader &reader)
{
    double *slot = code == 210 ? &x : code == 220 ? &y : code == 230 ? &z : nullptr;
    if (!slot)
        return false;
    *slot = reader.ReadValue().number();
    return true;
}

bool Extrusion::mirrors() const
{
    // Near the z axis the arbitrary axis algorithm takes the entity's x axis as
    // world y cross the normal, which is minus world x when the normal points down.
    const double length = std::sqrt(x * x + y * y + z * z);
    return z < 0 && std::abs(x) < length / 64 && std::abs(y) < length / 64;
}
