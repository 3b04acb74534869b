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

#include <QSize>
#include <QSizeF>
