#pragma once

#include "picture_stream.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QTemporaryFile>

#include <memory>
#include <vector>

// A picture too large to hold, kept as what is drawn on it, in the picture's pixels: one-pixel runs
// (rows of fills and dots too), wide strokes, and colour changes. Each is filed, in the order drawn,
// under every band of rows it reaches; the bands' records move to a temporary file once they take
// more than a few mebibytes. A band is then drawn on its own, and the same pixels come out as on a
// whole picture, since each band replays its records in the order they were drawn.
class StripRecorder
{
public:
    /// A picture of `pixels` in the colour `background`, cut into bands of `bandHeight` rows.
    StripRecorder(QSize pixels, int bandHeight, QRgb background);
    ~StripRecorder();

    QSize size() const { return m_size; }
    int bandHeight() const { return m_bandHeight; }
    int bands() const { return int(m_bands.size()); }

    /// The colour of what is recorded next (0xAARRGGBB).
    void setColour(QRgb colour) { m_colour = colour | 0xFF000000u; }
    /// A one-pixel run between two pixels, both set, stepped as the raster canvas steps it.
    void addRun(int x0, int y0, int x1, int y1);
    /// A polyline in painter pixels, drawn by QPainter with a round pen `width` pixels wide; a single
    /// point is a dot.
    void addStroke(const QPointF *points, qsizetype count, int width);

    /// Draws band `index`: a 32-bit picture of the picture's width and the band height, valid until the
    /// next call; its rows past the picture's bottom are unused. Throws ConversionError(WriteFailed) when
    /// the temporary file fails.
    const QImage &drawBand(int index);
    /// The pixels of row `y` of the band last drawn that were drawn on, [first, second]; first > second
    /// when none was. All others show the background.
    std::pair<int, int> drawnSpan(int y) const { return m_drawn[std::size_t(y)]; }
    QRgb background() const { return m_background; }

private:
    struct Chunk
    {
        qint64 offset, words;
    };
    struct Band
    {
        std::vector<qint32> words;  // records not yet moved to the file
        std::vector<Chunk> spilled; // records in the file, in order
        QRgb colour = 0;            // the colour its records were last drawn in; 0: none yet
    };
    Band &bandFor(int index);
    void appendColour(Band &band);
    void spillWhenFull();
    void spill();
    void replay(const qint32 *words, std::size_t count, int top, int end, QRgb &colour,
                std::unique_ptr<class QPainter> &painter);

    QSize m_size;
    int m_bandHeight;
    QRgb m_background;
    QRgb m_colour = 0xFFFFFFFFu;
    std::vector<Band> m_bands;
    std::size_t m_heldWords = 0; // in all bands' memory
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_fileWords = 0;
    // The band being drawn: the background but for the drawn spans of its rows, which are all that is
    // put back to the background for the next band (drawings leave most of a large picture empty).
    QImage m_strip;
    std::vector<std::pair<int, int>> m_drawn;
};

// The bands of a StripRecorder as PictureRows.
class RecordedRows final : public PictureRows
{
public:
    explicit RecordedRows(StripRecorder &recorder) : m_recorder(recorder) {}
    QSize size() const override { return m_recorder.size(); }
    int bandHeight() const override { return m_recorder.bandHeight(); }
    QImage rows(int top, int count) override;
    std::pair<int, int> drawnSpan(int y) const override { return m_recorder.drawnSpan(y); }
    QRgb background() const override { return m_recorder.background(); }

private:
    StripRecorder &m_recorder;
};
