#pragma once

#include "canvas.h"
#include "conversion_progress.h"
#include "conversion_state.h"
#include "drawing_settings.h"
#include "picture_plan.h"
#include "viewport.h"

#include <QSize>
#include <QString>
#include <QStringList>

/// What the open command does before converting: clears the canvas, gives it the
/// viewport's size, seeds MaxX and MaxY from it and records `path` in DxfFileName.
void PrepareNewDrawing(ConversionState &state, Canvas &canvas, const QString &path);

/// Converts the DXF file named by state.DxfFileName onto the canvas in two passes
/// (measure, then draw), sizing the canvas between them and placing it in the viewport
/// after. Its HEADER is read first: the drawing's unit turns a dpi into the multiplier, and gives
/// the canvas the resolution its picture records (ResolvePictureScale). Does nothing while DxfFileName is empty. Throws ConversionError with the cause,
/// the file and the DXF line; the file is closed and DrawingReady keeps its value then.
/// `progress`, when given, follows the bytes read and can cancel (ConversionError(Cancelled)).
/// With settings.layout naming a sheet, draws that sheet as it is plotted: its own entities, and model space
/// through each of its viewports; ConversionError(InvalidSetting) names the layouts there are when it has
/// none of that name.
void RenderDrawing(ConversionState &state, const DrawingSettings &settings, Canvas &canvas, Viewport &viewport,
                   ConversionProgress *progress = nullptr);

/// The layouts of the drawing at `path`, Model first, then its sheets by tab order. Reads the whole file
/// once, `progress` counting that reading alone; throws ConversionError as RenderDrawing does.
QStringList ListLayouts(const QString &path, ConversionProgress *progress = nullptr);

/// Reads the drawing at `path` in one measuring pass at `multiplier` (the setting's text, pixels per
/// drawing unit), with nothing seeded and nothing drawn. Throws ConversionError as RenderDrawing does,
/// and for a multiplier that is no number above 0 even when nothing uses it; `progress` counts the pass.
DrawingMeasure MeasureDrawing(const QString &path, const QString &multiplier, ConversionProgress *progress = nullptr);

/// Measures what `settings` draw of the drawing at `path`, at their scale: model space as the overload above
/// does (with their dpi, units and plot scale), or the sheet settings.layout names (its own entities, and its
/// paper unless settings.fit). Throws ConversionError as RenderDrawing does.
DrawingMeasure MeasureDrawing(const QString &path, const DrawingSettings &settings,
                              ConversionProgress *progress = nullptr);

/// What the open command does with `path`, then RenderDrawing, at a multiplier that keeps the picture
/// within `box` pixels: the largest one it finds (the picture may fall a pixel short of the box), or with
/// `shrinkOnly` settings.multiplier unless the picture would be larger. Measures the drawing first (one
/// pass, and one more for each multiplier it tries, at most six) and returns the multiplier used. Throws
/// ConversionError as RenderDrawing does, and ConversionError(TooLarge) when no multiplier makes the
/// picture small enough. With settings.layout naming a sheet, the multiplier counts pixels per paper unit
/// and the sheet is measured: its paper, or fitted what it draws.
double RenderDrawingWithin(ConversionState &state, const QString &path, DrawingSettings settings, Canvas &canvas,
                           Viewport &viewport, QSize box, bool shrinkOnly, ConversionProgress *progress = nullptr);
