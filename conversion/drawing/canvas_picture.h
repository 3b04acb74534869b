#pragma once

#include "picture_stream.h"
#include "raster_canvas.h"

#include <QByteArray>
#include <QString>

#include <atomic>

class QIODevice;

// How the converter makes a picture file of a canvas.
struct PictureOptions
{
    QByteArray format = QByteArrayLiteral("bmp");
    bool monochrome = false;     // palette pixels: two colours, or with drawingColors the DXF colours
    bool drawingColors = false;  // the conversion draws each entity in its own colour
    Rgb background = 0x000000;
    Rgb line = 0xFFFFFF;
    int quality = -1;            // 0 to 100 for the encoders that take one; -1 leaves their own
    const std::atomic<bool> *cancel = nullptr; // when set, a picture written in strips stops at the next band

    /// How the file stores its pixels, and their palette.
    PictureEncoding encoding() const;
};

/// The largest picture whose surface a canvas holds whole, in bytes (four a pixel); a larger one in a
/// format that streams is drawn in strips.
inline constexpr qint64 WholePictureBytes = qint64(256) << 20;

/// Makes `canvas` draw a picture for `options`: in strips when its format streams and the picture is
/// larger than WholePictureBytes, within the format's own limit. The environment variable
/// VANTOREL_TEST_STRIP_ROWS, a test-only setting, draws every such picture in strips of that many rows.
void PreparePictureCanvas(RasterCanvas &canvas, const PictureOptions &options);

/// Writes the canvas's picture to `path` as SavePicture does: a regular file through a temporary file
/// that replaces it only once complete, anything else directly. Throws ConversionError(WriteFailed), or
/// ConversionError(Cancelled) when options.cancel asks it to stop.
void SaveCanvasPicture(const RasterCanvas &canvas, const QString &path, const PictureOptions &options);

/// Writes the canvas's picture onto the open `device` and flushes it; `name` is what a failure names.
void WriteCanvasPicture(const RasterCanvas &canvas, QIODevice &device, const PictureOptions &options,
                        const QString &name);
