#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <vector>

// One character's shape in font units: the cap height of upper-case letters
// is 1, the baseline is y = 0, y grows upward and the pen starts at x = 0.
// A single-stroke font gives open polylines; a TrueType font gives outlines.
struct Glyph
{
    std::vector<QPolygonF> strokes; // open polylines, font units
    QPainterPath outline;           // closed outlines, font units, filled with the winding rule
    double advance = 0;             // pen advance, font units
    QRectF bounds;                  // ink box of strokes and outline, font units (y up: top() is the lowest y)
    QPolygonF hull;                 // convex hull of the stroke points and the outline's points, font units

    /// Computes `bounds` and `hull` from the strokes and the outline; call once the shape is complete.
    void updateBounds();
};
