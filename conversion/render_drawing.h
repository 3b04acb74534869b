#pragma once

#include "canvas.h"
#include "conversion_progress.h"
#include "conversion_state.h"
#include "drawing_extent.h"
#include "drawing_settings.h"
#include "viewport.h"

#include <QSize>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <limits>

/// What the open command does before converting: clears the canvas, gives it the
/// viewport's size, seeds MaxX and MaxY from it and records `path` in DxfFileName.
void PrepareNewDrawing(ConversionState &state, Canvas &canvas, const QString &path);

/// Converts the DXF file named by state.DxfFileName onto the canvas in two passes
/// (measure, then draw), sizing the canvas between them and placing it in the viewport
/// after. Does nothing while DxfFileName is empty. Throws ConversionError with the cause,
/// the file and the DXF line; the file is closed and DrawingReady keeps its value then.
/// `progress`, when given, follows the bytes read and can cancel (ConversionError(Cancelled)).
void RenderDrawing(ConversionState &state, const DrawingSettings &settings, Canvas &canvas, Viewport &viewport,
                   ConversionProgress *progress = nullptr);

// What a drawing reaches at one multiplier, measured without drawing: enough to choose a multiplier.
struct DrawingMeasure
{
    double multiplier = 0; // pixels per drawing unit it was measured at
    DrawingExtent extent;  // what its shown entities reach, twips, y up, before any shift
    double maxX = -std::numeric_limits<double>::infinity(); // the largest x the entities offered to MaxX, twips
    double maxY = -std::numeric_limits<double>::infinity(); // the largest y, twips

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

/// Reads the drawing at `path` in one measuring pass at `multiplier` (the setting's text, pixels per
/// drawing unit), with nothing seeded and nothing drawn. Throws ConversionError as RenderDrawing does,
/// and for a multiplier that is no number above 0 even when nothing uses it; `progress` counts the pass.
DrawingMeasure MeasureDrawing(const QString &path, const QString &multiplier, ConversionProgress *progress = nullptr);

/// The largest multiplier (pixels per drawing unit) at which the picture of the drawing that `measure`
/// describes is at most `box` pixels and within `limit`, sized as the open command sizes it
/// with `settings` (their multiplier aside). What the drawing reaches is taken to grow in proportion to
/// the multiplier, which holds to a pixel or two near the measured one (a dot sits a pixel off its
/// place; lines and circles land on whole twips). The measured multiplier when the picture does not
/// grow with it and fits; 0 when none fits. Throws ConversionError(InvalidSetting) for a bad margin.
double MultiplierToFit(const DrawingMeasure &measure, const DrawingSettings &settings, QSize box,
                       const CanvasLimit &limit = {});

/// What the open command does with `path`, then RenderDrawing, at a multiplier that keeps the picture
/// within `box` pixels and the canvas's limit: the largest one it finds (the picture may fall a pixel short of the box), or with
/// `shrinkOnly` settings.multiplier unless the picture would be larger. Measures the drawing first (one
/// pass, and one more for each multiplier it tries, at most six) and returns the multiplier used. Throws
/// ConversionError as RenderDrawing does, and ConversionError(TooLarge) when no multiplier makes the
/// picture small enough.
double RenderDrawingWithin(ConversionState &state, const QString &path, DrawingSettings settings, Canvas &canvas,
                           Viewport &viewport, QSize box, bool shrinkOnly, ConversionProgress *progress = nullptr);
