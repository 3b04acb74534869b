#include "circular_arc.h"

#include "arc_tangent.h"
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double HalfPixel = TwipsPerPixel / 2; // twips

// The angle brought into [0, 2 pi).
double turn(double angle)
{
    const double a = std::fmod(angle, TwoPi);
    return a < 0 ? a + TwoPi : a;
}

// How far from (x, y) the canvas would put the arc's point at `angle`, given
// the centre, radius and angle in single precision as the canvas takes them.
double missBy(const CircularArc &arc, double angle, double x, double y)
{
    const double r = float(arc.r);
    const double a = float(angle);
    return std::hypot(double(float(arc.cx)) + r * std::cos(a) - x, double(float(arc.cy)) + r * std::sin(a) - y);
}
} // namespace

bool CircularArc::fromBulge(double x0, double y0, double x1, double y1, double bulge, CircularArc &arc)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double chord = std::hypot(dx, dy);
    if (bulge == 0 || !std::isfinite(bulge) || !(chord > 0) || !std::isfinite(chord))
        return false;
    // The centre lies on the chord's perpendicular bisector, this far to the left
    // of the direction of travel (negative: to the right).
    const double offset = chord * (1 - bulge * bulge) / (4 * bulge);
    arc.cx = (x0 + x1) / 2 - dy / chord * offset;
    arc.cy = (y0 + y1) / 2 + dx / chord * offset;
    arc.r = chord * (1 + bulge * bulge) / (4 * std::abs(bulge));
    const double a0 = ArcTangent(y0 - arc.cy, x0 - arc.cx);
    const double a1 = ArcTangent(y1 - arc.cy, x1 - arc.cx);
    // The canvas runs counter-clockwise only: a clockwise arc is drawn from its far end.
    arc.start = bulge > 0 ? a0 : a1;
    arc.end = bulge > 0 ? a1 : a0;
    // A nearly straight arc has a vast radius; in single precision its ends would
    // collapse into a full circle or land off the vertices.
    return float(arc.start) != float(arc.end) && missBy(arc, a0, x0, y0) <= HalfPixel &&
           missBy(arc, a1, x1, y1) <= HalfPixel;
}

double ArcSweep(double start, double end)
{
    // An end written a little past 2 pi (6.2832) means the whole turn, not a sliver.
    if (end - start >= TwoPi)
        return TwoPi;
    const double sweep = turn(end - start);
    return sweep > 0 ? sweep : TwoPi;
}

bool ArcPasses(double start, double end, double angle) { return turn(angle - start) <= ArcSweep(start, end); }

void CircularArc::reach(double out[4]) const
{
    const double c0 = std::cos(start), c1 = std::cos(end), s0 = std::sin(start), s1 = std::sin(end);
    out[0] = ArcPasses(start, end, std::numbers::pi) ? cx - r : cx + r * std::min(c0, c1);
    out[1] = ArcPasses(start, end, 3 * std::numbers::pi / 2) ? cy - r : cy + r * std::min(s0, s1);
    out[2] = ArcPasses(start, end, 0) ? cx + r : cx + r * std::max(c0, c1);
    out[3] = ArcPasses(start, end, std::numbers::pi / 2) ? cy + r : cy + r * std::max(s0, s1);
}
