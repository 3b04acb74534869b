#pragma once

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <vector>

/// The box around the polylines and the path, in their own units; QRectF() when both are empty
/// (a lone dot gives a zero-sized box too, so ask isEmpty() for "nothing").
/// A one-point or straight polyline gives a box of zero width or height, which still counts.
QRectF BoundsOf(const std::vector<QPolygonF> &polylines, const QPainterPath &path);

// What laying out one text entity gives: its shapes in drawing units, in the
// drawing's own coordinates (y up), with insertion, rotation, width factor,
// oblique angle, mirroring and alignment applied. The mapping to the canvas
// strokes the polylines at the draw width and fills the outlines.
struct TextShapes
{
    std::vector<QPolygonF> strokes; // open polylines: single-stroke glyphs, under- and overlines, stacking bars
    QPainterPath fills;             // closed outlines of TrueType glyphs, winding fill rule

    TextShapes() { fills.setFillRule(Qt::WindingFill); }

    /// True when there is nothing to draw.
    bool isEmpty() const { return strokes.empty() && fills.isEmpty(); }

    /// The box around every stroke and outline, drawing units; QRectF() when empty.
    QRectF bounds() const { return BoundsOf(strokes, fills); }

    /// Removes everything.
    void clear();
};
