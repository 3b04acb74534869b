#pragma once

#include "conversion_error.h"
#include "drawing_settings.h"
#include "picture_file.h"
#include "raster_canvas.h"
#include "recording_canvas.h"
#include "render_drawing.h"
#include "test_files.h"
#include "viewport.h"

#include <optional>

// One open command's conversion of an in-memory DXF onto a recording canvas.
struct Converted
{
    ConversionState state;
    RecordingCanvas canvas;
    HeadlessViewport viewport;
    std::optional<ConversionError> error;
    QString path;

    /// The apply command: clear, then convert again with the fields as they stand.
    void apply(const DrawingSettings &settings = {})
    {
        canvas.clear();
        error.reset();
        try {
            RenderDrawing(state, settings, canvas, viewport);
        } catch (const ConversionError &e) {
            error = e;
        }
    }
};

inline Converted ConvertDxf(const TestFolder &folder, const QByteArray &dxf, const DrawingSettings &settings = {})
{
    Converted c;
    c.path = folder.write(QStringLiteral("drawing.dxf"), dxf);
    PrepareNewDrawing(c.state, c.canvas, c.path);
    c.canvas.forget();
    c.apply(settings);
    return c;
}

/// A recorded call, for comparisons.
inline RecordingCanvas::Call Rec(const char *op, std::vector<float> args)
{
    return {QString::fromLatin1(op), std::move(args)};
}

/// An open command's conversion of an in-memory DXF onto the raster canvas, saved as a BMP file and read back;
/// a failure propagates as ConversionError.
inline BmpPicture ConvertToBmp(const TestFolder &folder, const QByteArray &dxf, const DrawingSettings &settings)
{
    ConversionState state;
    RasterCanvas canvas;
    HeadlessViewport viewport;
    PrepareNewDrawing(state, canvas, folder.write(QStringLiteral("picture.dxf"), dxf));
    RenderDrawing(state, settings, canvas, viewport);
    const QString bmp = folder.path(QStringLiteral("picture.bmp"));
    SavePicture(canvas.image(), bmp);
    return ReadBmp(bmp);
}
