#pragma once

#include <algorithm>
#include <limits>

// The smallest box around what a drawing reaches: twips at the chosen
// multiplier, y counted upward, before the drawing is moved onto the canvas.
struct DrawingExtent
{
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    /// Widens the box to hold (x, y); a NaN leaves it as it was.
    void add(double x, double y)
    {
        if (x < minX)
            minX = x;
        if (x > maxX)
            maxX = x;
        if (y < minY)
            minY = y;
        if (y > maxY)
            maxY = y;
    }
    /// True while nothing has been added.
    bool empty() const { return !(minX <= maxX) || !(minY <= maxY); }
};
