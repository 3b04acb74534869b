#include "canvas_picture.h"

#include "conversion_error.h"
#include "picture_file.h"

#include <limits>

namespace {
ConversionError writeFailed(const QString &name, const QString &reason)
{
    ConversionError error(ConversionError::Kind::WriteFailed, QStringLiteral("cannot write the picture: %1").arg(reason));
    error.setPlace(name, 0);
    return error;
}

// A whole 24-bit picture goes the way pictures went before strips, through Qt's writers and our BMP one;
// TIFF files are always ours, as Qt may have no writer for them.
bool writtenWhole(const RasterCanvas &canvas, const PictureOptions &options)
{
    const bool tiff = options.format.compare("tif", Qt::CaseInsensitive) == 0 ||
                      options.format.compare("tiff", Qt::CaseInsensitive) == 0;
    return !options.monochrome && !tiff && !canvas.inStrips();
}

// Bands that stop the writing when asked to: a large picture takes a while.
class CancellableRows final : public PictureRows
{
public:
    CancellableRows(PictureRows &rows, const std::atomic<bool> *cancel) : m_rows(rows), m_cancel(cancel) {}
    QSize size() const override { return m_rows.size(); }
    int bandHeight() const override { return m_rows.bandHeight(); }
    QImage rows(int top, int count) override
    {
        if (m_cancel && m_cancel->load())
            throw ConversionError(ConversionError::Kind::Cancelled, QStringLiteral("cancelled"));
        return m_rows.rows(top, count);
    }
    std::pair<int, int> drawnSpan(int y) const override { return m_rows.drawnSpan(y); }
    QRgb background() const override { return m_rows.background(); }

private:
    PictureRows &m_rows;
    const std::atomic<bool> *m_cancel;
};

// Encodes the canvas's picture, band by band, onto `device`; returns why that failed, or an empty text.
QString encode(const RasterCanvas &canvas, QIODevice &device, const PictureOptions &options)
{
    const std::unique_ptr<PictureRows> rows = canvas.pictureRows();
    CancellableRows cancellable(*rows, options.cancel);
    PictureEncoding encoding = options.encoding();
    if (canvas.resolution() > 0)
        encoding.dotsPerMeter = canvas.resolution();
    return EncodePicture(cancellable, device, encoding);
}
} // namespace

PictureEncoding PictureOptions::encoding() const
{
    PictureEncoding encoding;
    encoding.format = format;
    if (monochrome && drawingColors) {
        encoding.depth = PixelDepth::Indexed8;
        encoding.palette = PicturePalette::DrawingColours(background, line);
    } else if (monochrome) {
        encoding.depth = PixelDepth::Mono1;
        encoding.palette = PicturePalette::TwoColours(background, line);
    }
    return encoding;
}

void PreparePictureCanvas(RasterCanvas &canvas, const PictureOptions &options)
{
    const PixelDepth depth = options.encoding().depth;
    auto refusal = [format = options.format, depth](qint64 width, qint64 height) {
        return PictureFormatRefusal(format, depth, width, height);
    };
    if (!StreamsInBands(options.format)) {
        // Made whole, but refused with the format's own words rather than the window's.
        canvas.allowStrips(std::numeric_limits<qint64>::max(), 0, refusal);
        return;
    }
    bool forced = false;
    const int rows = qEnvironmentVariableIntValue("VANTOREL_TEST_STRIP_ROWS", &forced);
    canvas.allowStrips(WholePictureBytes, forced && rows > 0 ? rows : 0, refusal);
}

void SaveCanvasPicture(const RasterCanvas &canvas, const QString &path, const PictureOptions &options)
{
    if (writtenWhole(canvas, options)) {
        SavePicture(canvas.image(), path, options.format);
        return;
    }
    SaveFileWith(path, [&](QIODevice &device) { return encode(canvas, device, options); });
}

void WriteCanvasPicture(const RasterCanvas &canvas, QIODevice &device, const PictureOptions &options,
                        const QString &name)
{
    if (writtenWhole(canvas, options)) {
        WritePicture(canvas.image(), device, options.format, name, options.quality);
        return;
    }
    if (const QString reason = encode(canvas, device, options); !reason.isEmpty())
        throw writeFailed(name, reason);
}
