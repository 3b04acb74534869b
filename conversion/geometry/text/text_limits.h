#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>

// Bounds that keep the layout of any text finite and its work in proportion
// to what a picture can show.

/// The most glyphs one entity lays out; the rest of a longer text is dropped.
inline constexpr qsizetype MaxGlyphsPerText = 16384;
/// The deepest MTEXT brace nesting that opens a group; deeper braces are ignored.
inline constexpr int MaxGroupDepth = 64;
/// The largest height, width or spacing, drawing units: 16384 glyphs of it stay far inside the double range.
inline constexpr double MaxTextSize = 1e100;
/// The width factor and oblique angle that CAD accepts.
inline constexpr double MinWidthFactor = 0.01, MaxWidthFactor = 100;
inline constexpr double MaxObliqueDegrees = 85;

/// A size kept within [0, MaxTextSize]; NaN gives 0.
inline double LimitSize(double size) { return size > 0 ? std::min(size, MaxTextSize) : 0; }

/// A width factor within the accepted range; one that is not above 0 (or NaN) gives 1.
inline double LimitWidthFactor(double factor)
{
    return factor > 0 ? std::clamp(factor, MinWidthFactor, MaxWidthFactor) : 1;
}

/// An oblique angle within +-85 degrees, 345 read as -15; NaN or infinity gives 0.
inline double LimitOblique(double degrees)
{
    return std::isfinite(degrees) ? std::clamp(std::remainder(degrees, 360.0), -MaxObliqueDegrees, MaxObliqueDegrees)
                                  : 0;
}

/// The most bytes of text one MTEXT entity keeps; later pieces are dropped.
inline constexpr std::size_t MaxTextBytes = std::size_t(1) << 20;
