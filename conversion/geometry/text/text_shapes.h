#pragma once

#include "glyph.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <vector>

/// The box around the polylines and the path, in their own units; QRectF() when both are empty
/// (a lone dot gives a zero-sized box too, so ask isEmpty() for "nothing").
/// A one-point or straight polyline gives a box of zero width or height, which still counts.
QRectF BoundsOf(const std::vector<QPolygonF> &polylines, const QPainterPath &path);

// One glyph where a text sets it.
struct PlacedGlyph
{
    const Glyph *glyph; // font units; the font library that holds it must outlive the shapes
    QTransform place;   // font units to drawing units
};

// What laying out one text entity gives, in the drawing's own coordinates
// (drawing units, y up), with insertion, rotation, width factor, oblique
// angle, mirroring and alignment applied: each glyph with the transform that
// places it, so that its shapes are mapped once, straight to where they are
// drawn, and the lines that run along the text. The mapping to the canvas
// strokes the glyphs' polylines and the lines at the draw width and fills
// the glyphs' outlines.
struct TextShapes
{
    std::vector<PlacedGlyph> glyphs; // glyphs with ink: single-stroke ones have strokes, TrueType ones an outline
    std::vector<QPolygonF> lines;    // open polylines, drawing units: under-, over- and strike-through lines, bars

    /// True when there is nothing to draw.
    bool isEmpty() const { return glyphs.empty() && lines.empty(); }

    /// Every open polyline in drawing units: the glyphs' strokes, then the lines.
    std::vector<QPolygonF> strokes() const;
    /// The glyphs' outlines in drawing units, as one path with the winding fill rule.
    QPainterPath fills() const;

    /// The box around every stroke and outline (outlines by their control points), drawing units;
    /// QRectF() when empty.
    QRectF bounds() const;

    /// Removes everything.
    void clear();
};
