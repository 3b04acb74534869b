#pragma once

#include "canvas.h"
#include "span_fill.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <future>
#include <limits>
#include <memory>
#include <vector>

class PictureRows;
class StripRecorder;

// The canvas on a QImage: no anti-aliasing, a solid pen whose pixels replace
// what was there. The image is (re)allocated lazily at the first drawing or
// read after a resize, so that resizing width and height costs one allocation.
// One-pixel lines and dots, and the rows of fills, are drawn by a worker thread in batches (see Run);
// every public call is made from one thread, and image() returns them drawn.
class RasterCanvas final : public Canvas
{
public:
    /// A canvas of the viewport's size, black, drawing white at width 1.
    RasterCanvas();
    ~RasterCanvas() override;

    void clear() override;
    void setBackColor(Rgb color) override;
    void setForeColor(Rgb color) override;
    void setDrawWidth(int pixels) override;
    void setLineWeight(int pixels) override;
    float width() const override { return m_width; }
    float height() const override { return m_height; }
    void setWidth(float twips) override;
    void setHeight(float twips) override;
    void plotPoint(float x, float y) override;
    void plotPoints(const QPointF *points, qsizetype count) override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawCircle(float x, float y, float r) override;
    void drawArc(float x, float y, float r, float start, float end) override;
    void drawPolyline(const QPointF *points, qsizetype count) override;
    void fillPath(const QPainterPath &path) override;
    QImage image() const override; // empty while the picture is drawn in strips
    void setResolution(int dotsPerMetre) override;
    /// The resolution the picture records, pixels per metre; 0 for the image's default.
    int resolution() const { return m_dotsPerMetre; }
    CanvasLimit sizeLimit() const override;

    /// Lets a picture of more than `wholeBytes` (four bytes a pixel) be drawn in strips: what is drawn is
    /// recorded, a surface of the picture's size never made, and image() is empty; pictureRows() draws
    /// it band by band. `forcedRows` above 0 draws every picture in strips of that many rows.
    /// The limit on the picture's size is then only the coordinates' own.
    /// `formatRefusal`, when given, tells why the picture's file cannot hold a size.
    void allowStrips(qint64 wholeBytes, int forcedRows = 0,
                     std::function<QString(qint64, qint64)> formatRefusal = {});
    /// The picture's size in pixels.
    QSize pixelSize() const { return m_pixels; }
    /// True when the picture of the current size is drawn in strips.
    bool inStrips() const;
    /// The picture's rows, band by band: views of the whole picture, or strips drawn from the records.
    std::unique_ptr<PictureRows> pictureRows() const;

    Rgb backColor() const { return m_back; }
    Rgb foreColor() const { return m_fore; }
    int drawWidth() const { return m_drawWidth; }
    int lineWeight() const { return m_lineWeight; }

private:
    QImage &surface() const;
    uchar *pixels();
    QPainter &painter();
    void endPainting() const;
    void fillDot(double px, double py);
    void strokeArc(double cx, double cy, double r, double start, double span);
    void strokeClipped(const QPointF *points, qsizetype count);
    // True while lines are drawn at the line weight, wider than the draw width.
    bool weighted() const { return m_lineWeight > m_drawWidth; }
    // A round dot of the line weight's width, and the band of that width along a segment without its ends;
    // in painter pixels, as runs for the worker.
    void weightedDot(QPointF centre);
    void weightedBand(QPointF a, QPointF b);
    bool wantsStrips() const;
    void startStrips() const;

    // The one-pixel pen over `count` points, the i-th in painter pixels given by pixelAt(i).
    template <typename PixelAt>
    void strokeThin(qsizetype count, PixelAt pixelAt);
    void queueRun(int x0, int y0, int x1, int y1);
    void drawQueued() const;
    void handOverQueued() const;
    void waitForWorker() const;
    void settleMask() const;

public:
    // A one-pixel run: pixel ends, both set.
    struct Run
    {
        qint32 x0, y0, x1, y1;
    };

private:
    // Runs waiting to be drawn, in batches: a full batch is sorted by rows and
    // drawn by a worker thread while the conversion reads on. All runs take the
    // same colour, so neither their order nor the overlap changes the picture.
    // Everything else that touches the image first waits for the worker.
    mutable std::vector<Run> m_queued;
    mutable std::vector<Run> m_handedOver; // the worker's batch
    // Outlines to fill, in twips, waiting like the runs, and the worker's batch of them.
    mutable std::vector<QPainterPath> m_fills;
    mutable std::vector<QPainterPath> m_fillsHandedOver;
    // One-pixel dots, in twips, waiting like the runs, and the worker's batch of them.
    mutable std::vector<QPointF> m_dots;
    mutable std::vector<QPointF> m_dotsHandedOver;
    mutable std::future<void> m_worker;
    // Pixels set by the worker, a bit each, rows of whole 64-bit words; laid onto the image in the
    // foreground colour by settleMask(). Rows m_maskTop to m_maskBottom may hold set bits.
    mutable std::vector<quint64> m_mask;
    mutable QSize m_maskSize;
    mutable int m_maskTop = std::numeric_limits<int>::max();
    mutable int m_maskBottom = -1;

    float m_width = ViewportWidth;
    float m_height = ViewportHeight;
    QSize m_pixels{TwipsToPixels(ViewportWidth), TwipsToPixels(ViewportHeight)};
    Rgb m_back = 0x000000;
    Rgb m_fore = 0xFFFFFF;
    QRgb m_foreRgb = 0xFFFFFFFF; // m_fore as the image stores it
    int m_drawWidth = 1;
    int m_lineWeight = 0; // pixels; drawn only where wider than m_drawWidth
    int m_dotWidth = 0;           // the width m_dotRows are for
    std::vector<Run> m_dotRows;   // a dot of that width around pixel 0, 0: one run a row
    int m_dotsPerMetre = 0; // 0: the image's default
    mutable QImage m_image;
    mutable bool m_surfaceReady = false; // m_image has the size m_pixels
    // The image's pixels for direct writes; dropped whenever anything else may
    // touch the image, so that a taken image() stays as it was taken.
    mutable uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    mutable std::unique_ptr<QPainter> m_painter;
    QPolygonF m_outline; // reused buffers: the points of an outline and its visible run
    QPolygonF m_run;
    // For the queued outlines: the worker's, or this thread's while no worker runs.
    mutable std::vector<PixelSpan> m_queuedSpans;
    mutable SpanFiller m_queuedFiller;
    // Drawing in strips: allowed beyond m_wholeBytes, or always at m_forcedRows; the records, when it does.
    bool m_stripsAllowed = false;
    qint64 m_wholeBytes = 0;
    int m_forcedRows = 0;
    std::function<QString(qint64, qint64)> m_formatRefusal;
    mutable std::unique_ptr<StripRecorder> m_strips;
    std::vector<PixelSpan> m_stripSpans;
};

/// The QColor of a 0x00BBGGRR colour.
QColor ToQColor(Rgb color);
