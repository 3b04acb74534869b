#pragma once

#include "canvas.h"
#include "drawing_extent.h"

#include <QSize>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <limits>

// What a drawing reaches at one multiplier, measured without drawing: enough to choose a multiplier.
struct DrawingMeasure
{
    double multiplier = 0; // pixels per drawing unit it was measured at
    DrawingExtent extent;  // what its shown entities reach, twips, y up, before any shift
    double maxX = -std::numeric_limits<double>::infinity(); // the largest x the entities offered to MaxX, twips
    double maxY = -std::numeric_limits<double>::infinity(); // the largest y, twips
    bool sheet = false; // a layout's sheet: its picture is its paper, or without paper just what is drawn
    QSizeF paper;       // the sheet's paper, twips; empty in model space and for a sheet without plot settings

    /// The drawing's size in twips as a picture holds it from the origin, a drawing below the origin
    /// moved onto it; 0 where nothing shows.
    QSizeF size() const
    {
        double w = std::max(0.0, maxX), h = std::max(0.0, maxY);
        if (!extent.empty()) {
            w = std::max(w, extent.maxX - std::min(extent.minX, 0.0));
            h = std::max(h, extent.maxY - std::min(extent.minY, 0.0));
        }
        return {w, h};
    }
};

// The canvas that a conversion makes, in twips, and how far the drawing moves onto it.
struct CanvasPlan
{
    double width = 0, height = 0;  // the canvas's size
    double shiftX = 0, shiftY = 0; // added to every x and y (upward) in the drawing pass
    double maxX = 0, maxY = 0;     // MaxX and MaxY after the sizing
};

/// The canvas for a drawing that reaches `extent` (twips, y up), after the measuring pass left MaxX and
/// MaxY at `maxX` and `maxY`, on a canvas of `before` twips (the margin's base, unless fitted), with
/// `margin` per cent. Fitted, the canvas holds just the extent, two pixels all round and the margin;
/// otherwise it holds the origin, a drawing below it moved onto the canvas. Never fails.
CanvasPlan PlanCanvas(const DrawingExtent &extent, double maxX, double maxY, QSizeF before, double margin, bool fit);

// The setting that a user gave for the multiplier, which advice on a picture too large names.
struct MultiplierSetting
{
    const char *name = "multiplier"; // "multiplier", "dpi"
    double perMultiplier = 1;        // the setting's value for a multiplier of 1
};

/// Throws ConversionError(TooLarge) when the canvas of `plan` is no picture or beyond the canvas limit. The
/// message of one beyond the limit names the largest value of `setting` that would make one within it,
/// when one would: `multiplier` is the multiplier text the plan was made at, `seed` MaxX and MaxY (twips)
/// before the conversion, which do not grow with the multiplier.
void CheckCanvasPlan(const CanvasPlan &plan, bool fit, QSizeF seed, const QString &multiplier,
                     MultiplierSetting setting = {}, const CanvasLimit &limit = {});

/// The largest multiplier at which a canvas fits `limit`, for a conversion at `multiplier` whose
/// extent came to `extent` (twips): the part of the extent above `seed` (the extent before the
/// conversion) grows with the multiplier, `fixed` (allowance and margin, twips) does not. Exact, not
/// rounded; 0 when no smaller multiplier fits, or `multiplier` already does. Never fails.
double LargestFittingMultiplier(double multiplier, QSizeF extent, QSizeF seed, QSizeF fixed,
                                const CanvasLimit &limit = {});

/// The picture's size in twips at `multiplier` (pixels per drawing unit) as the open command sizes it,
/// for the drawing `measure` describes, with `margin` per cent: what the drawing reaches taken to grow in
/// proportion to the multiplier, which holds to a pixel or two near the measured one (a dot sits a pixel
/// off its place; lines and circles land on whole twips). A sheet's picture is its paper unless fitted, and
/// fitted when it has no paper. Never fails; a size may be infinite.
QSizeF PictureAt(const DrawingMeasure &measure, double margin, bool fit, double multiplier);

/// The pixels of a canvas of `twips`, as the raster canvas rounds them.
QSize PicturePixels(QSizeF twips);

/// True when a canvas of `twips` is at most `box` pixels and within `limit`.
bool PictureWithin(QSizeF twips, QSize box, const CanvasLimit &limit = {});

/// The largest multiplier (pixels per drawing unit) at which the picture of the drawing that `measure`
/// describes, `slack` twips larger each way, is at most `box` pixels and within `limit`, sized
/// as PictureAt sizes it. The measured multiplier when the picture does not grow with it and fits; 0
/// when none fits. Never fails.
double MultiplierToFit(const DrawingMeasure &measure, double margin, bool fit, QSize box, double slack = 0,
                       const CanvasLimit &limit = {});

/// Why no multiplier makes the picture of the drawing `measure` describes at most `box` pixels: the
/// cause of the TooLarge error, with the least size it comes to where even that is too large.
QString NoMultiplierFits(const DrawingMeasure &measure, double margin, bool fit, QSize box,
                         const CanvasLimit &limit = {});
