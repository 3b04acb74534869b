#pragma once

/// The angle of the vector (x, y), radians in [0, 2 pi) counter-clockwise from growing x; (0, 0) gives 3 pi / 2.
/// Never fails.
double ArcTangent(double y, double x);
