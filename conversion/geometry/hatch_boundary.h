#pragma once

#include <QPainterPath>
#include <QPolygonF>

#include <cstddef>
#include <vector>

struct HatchShape;

/// The most points that HatchLoops gives for one hatch beyond the ends of its vertices' segments and edges.
constexpr std::size_t MaxHatchPoints = std::size_t(1) << 22;

/// The boundary loops that the hatch's style keeps, each flattened into a polygon (the hatch's own
/// coordinates, drawing units) that is closed from its last point to its first and strays from the
/// edges by at most `tolerance` (drawing units, above 0), as far as MaxHatchPoints allows. Style normal
/// keeps every loop; outer keeps the loops flagged external or outermost, and ignore the external ones,
/// or every loop where none is flagged so. Edges written out of turn are joined end to end. Never fails:
/// a spline edge that makes no curve is left out, and points that are not finite are dropped.
std::vector<QPolygonF> HatchLoops(const HatchShape &hatch, double tolerance);

/// The region that `loops` enclose by the even-odd rule, as a path to fill or clip with (same units).
QPainterPath HatchBoundary(const std::vector<QPolygonF> &loops);
