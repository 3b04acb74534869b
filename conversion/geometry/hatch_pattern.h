#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <cstddef>
#include <optional>
#include <vector>

struct HatchPatternLine;

/// The most pieces that HatchPatternLines gives, whatever the caller allows: 128 MiB of lines.
constexpr std::size_t MaxPatternPieces = std::size_t(1) << 22;

/// The pattern's lines (the loops' coordinates, drawing units) clipped to the region that `loops` enclose
/// by the even-odd rule and to `clip`, and cut into their dashes; a dot is a line of zero length. Returns
/// no value when the pattern is too dense to draw line by line: more than `maxSegments` (at most
/// MaxPatternPieces) lines cross the region within `clip`, or they cross the loops more than twice that
/// often, or cut into more pieces than that; the caller then fills the region solid. Never fails.
std::optional<std::vector<QLineF>> HatchPatternLines(const std::vector<HatchPatternLine> &pattern,
                                                     const std::vector<QPolygonF> &loops, const QRectF &clip,
                                                     std::size_t maxSegments);

/// The least distance between neighbouring lines of any one family of `pattern` once `transform` has mapped
/// them (the units of its result): where a picture shows them closer than a pixel, they cover it. Infinity
/// without families; 0 where a family's lines fall on one another. Never fails.
double PatternSpacing(const std::vector<HatchPatternLine> &pattern, const QTransform &transform);
