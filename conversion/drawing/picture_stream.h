#pragma once

#include "canvas.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <utility>

class QIODevice;

// How a picture file stores a pixel.
enum class PixelDepth { Rgb24, Indexed8, Mono1 };

// The colours of a palette picture, and the entry that each colour of the drawing takes.
class PicturePalette
{
public:
    /// Two entries: the background (0) and the line colour (1); every colour but the background is a line.
    static PicturePalette TwoColours(Rgb background, Rgb line);
    /// 256 entries: the background (0), then the DXF colours 1 to 255, colour 7 in the line colour.
    /// Any other colour takes the nearest of those after the background, so that a line never vanishes.
    static PicturePalette DrawingColours(Rgb background, Rgb line);

    /// The entries, as Qt writes colours (0xAARRGGBB, opaque).
    const QList<QRgb> &colours() const { return m_colours; }
    /// The entry for a pixel of `pixel` (0xAARRGGBB).
    int indexOf(QRgb pixel) const;

private:
    QList<QRgb> m_colours;
    bool m_twoColours = false;
    mutable QHash<QRgb, int> m_found; // colours seen so far, exact or nearest
};

// What a picture file holds, beyond its pixels.
struct PictureEncoding
{
    QByteArray format = QByteArrayLiteral("bmp"); // bmp, png, tif, tiff or ppm
    PixelDepth depth = PixelDepth::Rgb24;
    PicturePalette palette;                       // for Indexed8 and Mono1
    int dotsPerMeter = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
};

// The pixels of a picture, handed over a band of rows at a time, in any order.
class PictureRows
{
public:
    virtual ~PictureRows();
    virtual QSize size() const = 0;
    /// The rows a band should have for its memory to stay small.
    virtual int bandHeight() const = 0;
    /// Rows top to top + count - 1 as an opaque 32-bit picture (QImage::Format_RGB32), valid until the
    /// next call; `top` is a whole number of band heights, and the band ends there or at the bottom.
    /// Throws ConversionError when they cannot be drawn.
    virtual QImage rows(int top, int count) = 0;
    /// The part of row `y` of the band last handed over (counted in the band) that may differ from the
    /// background, [first, second]; first > second when none does. The whole row unless known better.
    virtual std::pair<int, int> drawnSpan(int) const { return {0, size().width() - 1}; }
    /// The colour of every pixel outside the drawn spans.
    virtual QRgb background() const { return 0xFF000000u; }
};

// A whole picture in memory as PictureRows: bands are views of its rows, never copies.
class ImageRows final : public PictureRows
{
public:
    explicit ImageRows(const QImage &image);
    QSize size() const override { return m_image.size(); }
    int bandHeight() const override;
    QImage rows(int top, int count) override;

private:
    QImage m_image;
};

/// True for the formats that EncodePicture streams band by band.
bool StreamsInBands(const QByteArray &format);

/// Why a picture of width x height pixels cannot be a `format` file at `depth`, or an empty text:
/// the format's own limits on its sides and its file.
QString PictureFormatRefusal(const QByteArray &format, PixelDepth depth, qint64 width, qint64 height);

/// Writes the picture in `encoding` onto `device`, band by band, and flushes it. Returns why that
/// failed, or an empty text. A TIFF file, which is finished at its start, goes through a temporary
/// file when `device` cannot seek.
QString EncodePicture(PictureRows &rows, QIODevice &device, const PictureEncoding &encoding);
