#include "raster_canvas.h"

#include "conversion_error.h"
#include "numbers.h"
#include "segment_clip.h"
#include "span_fill.h"
#include "strip_recorder.h"

#include <QPen>

#include <algorithm>
#include <bit>
#include <limits>
#include <cmath>
#include <cstdlib>

#include <sys/mman.h>

namespace {
constexpr double Pi = 3.14159265358979323846;

constexpr std::size_t Batch = 1 << 18; // 4 MiB of runs; two batches and a sorted copy stay near 12 MiB
// Fewer runs than this cost less to draw in order on the converting thread than to sort or hand over.
constexpr std::size_t ShortQueue = 1 << 12;
// Outlines to fill (text glyphs, polyline bands, hatches) wait in batches of this many, and a few of them
// are filled on the converting thread.
constexpr std::size_t FillBatch = 1 << 12;
constexpr std::size_t ShortFills = 16;
// A strip of a picture drawn in strips takes about this much memory.
constexpr qint64 StripBytes = qint64(64) << 20;

// Multiplying a single-precision twip count by the double nearest 1/15 floors to the same
// pixel as dividing by 15 would: the product's error is far below a float's step.
constexpr double PixelsPerTwip = 1.0 / TwipsPerPixel;

// A coordinate in twips as the centre of the pixel that holds it, so that a
// point always lands on one whole pixel and lines run between pixel centres.
double pixelCentre(float twips) { return std::floor(twips * PixelsPerTwip) + 0.5; }

// The same pixel centre as QPainter's aliased rasteriser places it: on the
// whole coordinate. Handing it x + 0.5 puts every end on a tie, which it
// settles by the line's direction, so rising lines came out a row too low.
double painterPixel(float twips) { return std::floor(twips * PixelsPerTwip); }

// A point on QPainter's 1/64-pixel grid. Its aliased rasteriser truncates to
// that grid, so an arc's end a hair short of a whole coordinate (as cos and
// sin leave it) lit a stray pixel diagonally beyond the end.
QPointF onPainterGrid(double x, double y) { return {RoundHalfEven(x * 64) / 64, RoundHalfEven(y * 64) / 64}; }

bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Clips the segment to the rectangle; false when nothing is left.
bool clipSegment(QPointF &p, QPointF &q, const QRectF &r)
{
    double t0, t1;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    if (!ClipParameters(p, QPointF(dx, dy), r, t0, t1))
        return false;
    const QPointF a = p;
    p = QPointF(a.x() + t0 * dx, a.y() + t0 * dy);
    q = QPointF(a.x() + t1 * dx, a.y() + t1 * dy);
    return true;
}
// A surface on memory that the kernel may back with huge pages: drawing walks
// the image in every direction, and a large one would otherwise miss the TLB
// on nearly every pixel of a steep line.
QImage allocateSurface(QSize size)
{
    constexpr std::size_t HugePage = 2u << 20;
    const qsizetype stride = qsizetype(size.width()) * 4;
    const std::size_t bytes = std::size_t(stride) * std::size_t(size.height());
    if (bytes < 4 * HugePage)
        return QImage(size, QImage::Format_RGB32);
    void *data = nullptr;
    if (posix_memalign(&data, HugePage, (bytes + HugePage - 1) / HugePage * HugePage) != 0)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(data, bytes, MADV_HUGEPAGE);
#endif
    return QImage(static_cast<uchar *>(data), size.width(), size.height(), stride, QImage::Format_RGB32, std::free, data);
}
// Fills a new surface. The first touch of each page makes the kernel clear it, which for a large
// surface takes longer than the fill: the lower half is filled by another thread meanwhile.
void fillSurface(QImage &surface, QRgb colour)
{
    const int h = surface.height();
    const qsizetype stride = surface.bytesPerLine();
    uchar *const bits = surface.bits();
    auto fillRows = [bits, stride, w = surface.width(), colour](int from, int to) {
        for (int y = from; y < to; ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(bits + y * stride);
            std::fill(row, row + w, colour);
        }
    };
    if (qsizetype(h) * stride < (qsizetype(16) << 20)) {
        fillRows(0, h);
        return;
    }
    auto lower = std::async(std::launch::async, fillRows, h / 2, h);
    fillRows(0, h / 2);
    lower.get();
}
} // namespace

QColor ToQColor(Rgb color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

RasterCanvas::RasterCanvas() = default;

RasterCanvas::~RasterCanvas()
{
    if (m_worker.valid())
        m_worker.wait();
    endPainting();
}

uchar *RasterCanvas::pixels()
{
    drawQueued(); // dots of other widths land after the runs, as they were drawn
    if (!m_bits) {
        QImage &image = surface();
        endPainting();
        m_bits = image.bits(); // detaches from a taken copy
        m_stride = image.bytesPerLine();
    }
    return m_bits;
}

void RasterCanvas::endPainting() const
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

bool RasterCanvas::wantsStrips() const
{
    return m_stripsAllowed &&
           (m_forcedRows > 0 || qint64(m_pixels.width()) * qint64(m_pixels.height()) * 4 > m_wholeBytes);
}

void RasterCanvas::startStrips() const
{
    endPainting();
    waitForWorker();
    m_queued.clear();
    m_fills.clear();
    m_dots.clear();
    m_bits = nullptr;
    m_image = QImage();
    m_mask.clear();
    m_maskSize = QSize();
    m_maskTop = std::numeric_limits<int>::max();
    m_maskBottom = -1;
    const int rows = m_forcedRows > 0 ? m_forcedRows
                                      : int(std::clamp<qint64>(StripBytes / (qint64(m_pixels.width()) * 4), 1,
                                                               m_pixels.height()));
    m_strips = std::make_unique<StripRecorder>(m_pixels, rows, ToQColor(m_back).rgb());
    m_strips->setColour(m_foreRgb);
    m_surfaceReady = true;
}

void RasterCanvas::allowStrips(qint64 wholeBytes, int forcedRows, std::function<QString(qint64, qint64)> formatRefusal)
{
    m_formatRefusal = std::move(formatRefusal);
    m_stripsAllowed = true;
    m_wholeBytes = wholeBytes;
    m_forcedRows = std::max(0, forcedRows);
    m_surfaceReady = false;
}

bool RasterCanvas::inStrips() const
{
    if (!m_surfaceReady)
        surface();
    return m_strips != nullptr;
}

std::unique_ptr<PictureRows> RasterCanvas::pictureRows() const
{
    if (inStrips())
        return std::make_unique<RecordedRows>(*m_strips);
    return std::make_unique<ImageRows>(image());
}

CanvasLimit RasterCanvas::sizeLimit() const
{
    if (!m_stripsAllowed)
        return {};
    return {MaxStripSide, std::numeric_limits<double>::infinity(), m_formatRefusal};
}

QImage &RasterCanvas::surface() const
{
    const QSize size = m_pixels;
    if (wantsStrips()) {
        if (!m_strips || m_strips->size() != size)
            startStrips();
        return m_image;
    }
    m_strips.reset();
    if (m_image.size() != size) {
        drawQueued(); // onto the surface they were clipped to
        m_bits = nullptr;
        endPainting();
        QImage grown = allocateSurface(size);
        fillSurface(grown, ToQColor(m_back).rgb());
        if (!m_image.isNull()) {
            const int w = std::min(size.width(), m_image.width());
            const int h = std::min(size.height(), m_image.height());
            const qsizetype bytes = qsizetype(w) * 4;
            for (int y = 0; y < h; ++y)
                std::copy_n(m_image.constScanLine(y), bytes, grown.scanLine(y));
        }
        m_image = QImage(); // free the old surface before the caller draws on the new one
        m_image = std::move(grown);
        m_surfaceReady = true;
    }
    return m_image;
}

QPainter &RasterCanvas::painter()
{
    if (!m_painter) {
        drawQueued();
        m_bits = nullptr;
        QImage &image = surface();
        m_painter = std::make_unique<QPainter>(&image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setCompositionMode(QPainter::CompositionMode_Source);
        QPen pen(ToQColor(m_fore), m_drawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        m_painter->setPen(pen);
        m_painter->setBrush(Qt::NoBrush);
    }
    return *m_painter;
}

void RasterCanvas::clear()
{
    endPainting();
    waitForWorker();
    m_queued.clear(); // the fill would cover them
    m_fills.clear();
    m_dots.clear();
    if (m_maskTop <= m_maskBottom) {
        const qsizetype perRow = (qsizetype(m_maskSize.width()) + 63) / 64;
        std::fill(m_mask.begin() + m_maskTop * perRow, m_mask.begin() + (m_maskBottom + 1) * perRow, 0);
        m_maskTop = std::numeric_limits<int>::max();
        m_maskBottom = -1;
    }
    m_bits = nullptr;
    if (wantsStrips()) {
        startStrips(); // anew, in the background colour
        return;
    }
    surface().fill(ToQColor(m_back));
}

void RasterCanvas::setBackColor(Rgb color)
{
    m_back = color & 0xFFFFFF;
    clear();
}

void RasterCanvas::setForeColor(Rgb color)
{
    drawQueued(); // in the colour they were drawn in
    m_fore = color & 0xFFFFFF;
    m_foreRgb = ToQColor(m_fore).rgb();
    if (m_strips)
        m_strips->setColour(m_foreRgb);
    if (m_painter) {
        QPen pen = m_painter->pen();
        pen.setColor(ToQColor(m_fore));
        m_painter->setPen(pen);
    }
}

void RasterCanvas::setDrawWidth(int pixels)
{
    CheckDrawWidth(pixels);
    m_drawWidth = pixels;
    if (m_painter) {
        QPen pen = m_painter->pen();
        pen.setWidth(m_drawWidth);
        m_painter->setPen(pen);
    }
}

void RasterCanvas::setLineWeight(int pixels) { m_lineWeight = std::clamp(pixels, 0, MaxLineWeight); }

void RasterCanvas::setWidth(float twips)
{
    CheckCanvasSize(twips, m_height, QString(), sizeLimit());
    m_width = twips;
    m_pixels.setWidth(TwipsToPixels(twips));
    m_surfaceReady = m_strips ? m_strips->size() == m_pixels : m_image.size() == m_pixels;
}

void RasterCanvas::setHeight(float twips)
{
    CheckCanvasSize(m_width, twips, QString(), sizeLimit());
    m_height = twips;
    m_pixels.setHeight(TwipsToPixels(twips));
    m_surfaceReady = m_strips ? m_strips->size() == m_pixels : m_image.size() == m_pixels;
}

void RasterCanvas::plotPoint(float x, float y)
{
    const double px = pixelCentre(x), py = pixelCentre(y);
    if (weighted()) {
        if (std::abs(px) <= 1e9 && std::abs(py) <= 1e9) {
            weightedDot(QPointF(painterPixel(x), painterPixel(y)));
        }
        return;
    }
    if (m_drawWidth == 1) {
        // The hot path of dotted outlines: no call into the image per dot. NaN and
        // infinity fail these tests too.
        if (px > 0 && py > 0 && px < m_pixels.width() && py < m_pixels.height())
            queueRun(int(px), int(py), int(px), int(py));
        return;
    }
    if (!(std::abs(px) <= 1e9 && std::abs(py) <= 1e9))
        return; // far beyond any surface, or no number
    fillDot(x / TwipsPerPixel, y / TwipsPerPixel);
}

void RasterCanvas::plotPoints(const QPointF *points, qsizetype count)
{
    if (m_drawWidth != 1 || weighted()) {
        Canvas::plotPoints(points, count);
        return;
    }
    if (!m_surfaceReady)
        surface();
    if (m_strips) {
        for (qsizetype i = 0; i < count; ++i)
            plotPoint(float(points[i].x()), float(points[i].y()));
        return;
    }
    // Ellipses hand on thousands of dots each: the worker finds their pixels.
    if (m_dots.capacity() < Batch)
        m_dots.reserve(Batch);
    while (count > 0) {
        const qsizetype room = qsizetype(Batch - m_dots.size());
        const qsizetype taken = std::min(count, room);
        m_dots.insert(m_dots.end(), points, points + taken);
        points += taken;
        count -= taken;
        if (m_dots.size() == Batch)
            handOverQueued();
    }
}

void RasterCanvas::fillDot(double px, double py)
{
    // An odd dot is centred on its pixel, an even one on the pixel corner nearest
    // to the left and above, so that both are symmetric on the grid.
    const double r = m_drawWidth / 2.0;
    const double cx = std::floor(px) + (m_drawWidth % 2 ? 0.5 : 0.0);
    const double cy = std::floor(py) + (m_drawWidth % 2 ? 0.5 : 0.0);
    if (!m_surfaceReady)
        surface();
    uchar *const bits = m_strips ? nullptr : pixels();
    const int top = int(std::max(0.0, std::floor(cy - r)));
    const int bottom = int(std::min(double(m_pixels.height()) - 1, std::ceil(cy + r)));
    const QRgb colour = m_foreRgb;
    for (int j = top; j <= bottom; ++j) {
        const double dy = j + 0.5 - cy;
        const double half = r * r - dy * dy;
        if (half < 0)
            continue;
        // Pixels whose centres lie within the dot: |i + 0.5 - cx| <= sqrt(half).
        const double reach = std::sqrt(half);
        const int left = int(std::max(0.0, std::ceil(cx - reach - 0.5)));
        const int right = int(std::min(double(m_pixels.width()) - 1, std::floor(cx + reach - 0.5)));
        if (m_strips) {
            if (left <= right)
                m_strips->addRun(left, j, right, j);
            continue;
        }
        QRgb *line = reinterpret_cast<QRgb *>(bits + qsizetype(j) * m_stride);
        for (int i = left; i <= right; ++i)
            line[i] = colour;
    }
}

// The one-pixel pen, straight into the image: each segment clipped to the surface,
// its ends on the nearest pixel centres, both ends set.
template <typename PixelAt>
void RasterCanvas::strokeThin(qsizetype count, PixelAt pixelAt)
{
    const int w = m_pixels.width(), h = m_pixels.height();
    const double left = -0.5, top = -0.5, right = w - 0.5, bottom = h - 0.5;
    const QRectF bounds(left, top, w, h);
    auto within = [&](const QPointF &p) { return p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom; };
    // Inside, a coordinate plus a half is not negative, so truncation rounds it as floor would.
    auto nearest = [](double v, bool inside) { return inside ? int(v + 0.5) : int(std::floor(v + 0.5)); };
    int lastX = -1, lastY = -1; // the end of the run queued before, which is set already
    QPointF next = pixelAt(0);
    bool nextInside = within(next);
    for (qsizetype i = count == 1 ? 0 : 1; i < count; ++i) {
        QPointF a = next, b = pixelAt(i);
        const bool aInside = nextInside, bInside = within(b);
        next = b;
        nextInside = bInside;
        const bool inside = aInside && bInside;
        if (!inside && !clipSegment(a, b, bounds))
            continue;
        const int x0 = nearest(a.x(), inside), y0 = nearest(a.y(), inside);
        const int x1 = nearest(b.x(), inside), y1 = nearest(b.y(), inside);
        // Small text has many steps shorter than a pixel: they set no new pixel.
        if (x0 == x1 && y0 == y1 && x1 == lastX && y1 == lastY)
            continue;
        queueRun(x0, y0, x1, y1);
        lastX = x1;
        lastY = y1;
    }
}

void RasterCanvas::drawLine(float x1, float y1, float x2, float y2)
{
    const QPointF segment[2] = {{painterPixel(x1), painterPixel(y1)}, {painterPixel(x2), painterPixel(y2)}};
    strokeClipped(segment, 2);
}

void RasterCanvas::drawPolyline(const QPointF *points, qsizetype count)
{
    if (count <= 0)
        return;
    if (m_drawWidth == 1 && !weighted()) {
        // Text hands on many short polylines: their pixels come straight from the twips, without a copy.
        for (qsizetype i = 0; i < count; ++i)
            if (!finite(points[i].x(), points[i].y()))
                return;
        strokeThin(count, [points](qsizetype i) {
            return QPointF(painterPixel(float(points[i].x())), painterPixel(float(points[i].y())));
        });
        return;
    }
    m_outline.resize(count);
    for (qsizetype i = 0; i < count; ++i)
        m_outline[i] = QPointF(painterPixel(float(points[i].x())), painterPixel(float(points[i].y())));
    if (count == 1)
        m_outline.append(m_outline.front());
    strokeClipped(m_outline.constData(), m_outline.size());
}

void RasterCanvas::fillPath(const QPainterPath &path)
{
    // Filled as rows of pixels, those whose centres lie inside: far cheaper than the painter for the many
    // small outlines of text. Outlines come in thousands, so they wait in batches and the worker finds
    // their rows.
    if (!m_surfaceReady)
        surface();
    if (m_strips) {
        const int w = m_pixels.width(), h = m_pixels.height();
        m_stripSpans.clear();
        m_queuedFiller.fill(path, QTransform::fromScale(PixelsPerTwip, PixelsPerTwip), w, h, m_stripSpans);
        for (const PixelSpan &span : m_stripSpans) {
            const int x0 = std::max(span.x0, 0), x1 = std::min(span.x1, w - 1);
            if (span.y >= 0 && span.y < h && x0 <= x1)
                m_strips->addRun(x0, span.y, x1, span.y);
        }
        return;
    }
    m_fills.push_back(path);
    if (m_fills.size() == FillBatch)
        handOverQueued();
}

void RasterCanvas::drawCircle(float x, float y, float r)
{
    strokeArc(painterPixel(x), painterPixel(y), r / TwipsPerPixel, 0, 2 * Pi);
}

void RasterCanvas::drawArc(float x, float y, float r, float start, float end)
{
    double a = std::fmod(double(start), 2 * Pi);
    double b = std::fmod(double(end), 2 * Pi);
    if (a < 0)
        a += 2 * Pi;
    if (b < 0)
        b += 2 * Pi;
    double span = b - a;
    if (span <= 0)
        span += 2 * Pi; // the arc passes through angle 0; equal angles make the whole circle
    strokeArc(painterPixel(x), painterPixel(y), r / TwipsPerPixel, a, span);
}

void RasterCanvas::strokeArc(double cx, double cy, double r, double start, double span)
{
    if (!finite(cx, cy) || !std::isfinite(r) || !std::isfinite(start) || !std::isfinite(span) || r < 0)
        return;
    const double w = m_pixels.width(), h = m_pixels.height();
    const double reach = std::max(m_drawWidth, m_lineWeight) / 2.0 + 1;
    // Skip an outline that cannot touch the surface: too far away, or around it.
    const double nx = std::clamp(cx, 0.0, w) - cx;
    const double ny = std::clamp(cy, 0.0, h) - cy;
    if (nx * nx + ny * ny > (r + reach) * (r + reach))
        return;
    const double fx = std::max(std::abs(cx), std::abs(cx - w));
    const double fy = std::max(std::abs(cy), std::abs(cy - h));
    if (r > reach && fx * fx + fy * fy < (r - reach) * (r - reach))
        return;
    if (r < 0.5) {
        const QPointF dot[2] = {{cx, cy}, {cx, cy}};
        strokeClipped(dot, 2);
        return;
    }
    // Chords whose sagitta stays within a quarter pixel.
    const double step = 2 * std::acos(1 - 0.25 / std::max(r, 0.5));
    const int n = int(std::clamp(std::ceil(span / step), 8.0, double(1 << 20)));
    m_outline.resize(n + 1);
    // Turn a unit vector by the chord's angle at each step: one sine and cosine per outline.
    const double dc = std::cos(span / n), ds = std::sin(span / n);
    double c = std::cos(start), s = std::sin(start);
    for (int i = 0; i <= n; ++i) {
        // Counter-clockwise on screen: y grows downward.
        m_outline[i] = onPainterGrid(cx + r * c, cy - r * s);
        const double next = c * dc - s * ds;
        s = s * dc + c * ds;
        c = next;
    }
    strokeClipped(m_outline.constData(), m_outline.size());
}

void RasterCanvas::strokeClipped(const QPointF *points, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        if (!finite(points[i].x(), points[i].y()))
            return;
    if (weighted()) {
        // Round ends and corners: a dot on each point that can reach the surface, bands between.
        // A corner that turns so little that the bands' outer edges stay within a quarter pixel of the round
        // join needs no dot: the chords of curves.
        const double r = m_lineWeight / 2.0, reach = r + 1;
        const double flatJoin = 1 - 0.25 / r; // cos(turn / 2) above this
        const QRectF near(-reach, -reach, m_pixels.width() + 2 * reach, m_pixels.height() + 2 * reach);
        for (qsizetype i = 0; i < count; ++i) {
            bool dot = (i == 0 || points[i] != points[i - 1]) && near.contains(points[i]);
            if (dot && i > 0 && i + 1 < count) {
                const QPointF u = points[i] - points[i - 1], v = points[i + 1] - points[i];
                const double lengths = std::hypot(u.x(), u.y()) * std::hypot(v.x(), v.y());
                const double turn = lengths > 0 ? (u.x() * v.x() + u.y() * v.y()) / lengths : -1;
                dot = !(std::sqrt(std::max(0.0, (1 + turn) / 2)) > flatJoin);
            }
            if (dot)
                weightedDot(points[i]);
            if (i > 0)
                weightedBand(points[i - 1], points[i]);
        }
        return;
    }
    if (m_drawWidth == 1) {
        strokeThin(count, [points](qsizetype i) { return points[i]; });
        return;
    }
    if (!m_surfaceReady)
        surface();
    const double reach = m_drawWidth / 2.0 + 2;
    const QRectF bounds(-reach, -reach, m_pixels.width() + 2 * reach, m_pixels.height() + 2 * reach);
    QPainter *p = m_strips ? nullptr : &painter();
    m_run.clear();
    auto flush = [&] {
        if (!m_run.isEmpty()) {
            if (p)
                p->drawPolyline(m_run);
            else
                m_strips->addStroke(m_run.constData(), m_run.size(), m_drawWidth);
        }
        m_run.clear();
    };
    if (count == 2 && points[0] == points[1]) {
        if (bounds.contains(points[0])) {
            if (p)
                p->drawPoint(points[0]);
            else
                m_strips->addStroke(points, 1, m_drawWidth);
        }
        return;
    }
    for (qsizetype i = 1; i < count; ++i) {
        QPointF a = points[i - 1], b = points[i];
        if (!clipSegment(a, b, bounds)) {
            flush();
            continue;
        }
        if (!m_run.isEmpty() && m_run.constLast() != a)
            flush();
        if (m_run.isEmpty())
            m_run << a;
        m_run << b;
    }
    flush();
}

void RasterCanvas::weightedDot(QPointF centre)
{
    // Pixels whose centres lie within half the width of the centre. An odd width is centred on the pixel, an
    // even one on the pixel corner to the left and above, as wide dots are. The rows of the dot around a
    // whole pixel are worked out once for each width.
    if (m_dotWidth != m_lineWeight) {
        m_dotWidth = m_lineWeight;
        m_dotRows.clear();
        const double r = m_lineWeight / 2.0, c = m_lineWeight % 2 ? 0 : -0.5;
        constexpr double Tolerance = 1e-9; // centres on the edge belong to the dot
        for (int dy = int(std::ceil(c - r - Tolerance)); dy <= int(std::floor(c + r + Tolerance)); ++dy) {
            const double reach = std::sqrt(std::max(r * r - (dy - c) * (dy - c), 0.0));
            m_dotRows.push_back({int(std::ceil(c - reach - Tolerance)), dy, int(std::floor(c + reach + Tolerance)), dy});
        }
    }
    const int x = int(std::lround(centre.x())), y = int(std::lround(centre.y()));
    const int w = m_pixels.width(), h = m_pixels.height();
    for (const Run &row : m_dotRows) {
        const int py = y + row.y0, x0 = std::max(0, x + row.x0), x1 = std::min(w - 1, x + row.x1);
        if (py >= 0 && py < h && x0 <= x1)
            queueRun(x0, py, x1, py);
    }
}

void RasterCanvas::weightedBand(QPointF a, QPointF b)
{
    const double r = m_lineWeight / 2.0;
    const int w = m_pixels.width(), h = m_pixels.height();
    // Only the part that can reach the surface.
    if (!clipSegment(a, b, QRectF(-r - 1, -r - 1, w + 2 * r + 2, h + 2 * r + 2)))
        return;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double major = std::max(std::abs(dx), std::abs(dy));
    if (!(major > 0))
        return;
    // One-pixel lines side by side, as many as the band is thick along the minor axis; an even count has its
    // extra line above or to the left, as an even dot leans. Each is one run for the worker.
    const int lines = std::max(1, int(std::lround(m_lineWeight * std::hypot(dx, dy) / major)));
    const int first = -(lines / 2);
    const bool flat = std::abs(dx) >= std::abs(dy);
    const int x0 = int(std::lround(a.x())), y0 = int(std::lround(a.y()));
    const int x1 = int(std::lround(b.x())), y1 = int(std::lround(b.y()));
    for (int k = first; k < first + lines; ++k) {
        if (flat)
            queueRun(x0, y0 + k, x1, y1 + k);
        else
            queueRun(x0 + k, y0, x1 + k, y1);
    }
}

namespace {
// Draws the runs onto the image's pixels in the order given.
// Where runs and rows of fills are set: the image's pixels in the colour, or the bits of a mask.
struct ImageTarget
{
    uchar *bits;
    qsizetype stride;
    QRgb colour;
    void pixel(int x, int y) const { reinterpret_cast<QRgb *>(bits + y * stride)[x] = colour; }
    void row(int y, int x0, int x1) const
    {
        QRgb *line = reinterpret_cast<QRgb *>(bits + y * stride);
        std::fill(line + x0, line + x1 + 1, colour);
    }
    void rows(int, int) const {}
};

struct MaskTarget
{
    quint64 *words;
    qsizetype perRow;
    int *top, *bottom; // the rows set so far, widened as runs come
    void pixel(int x, int y) const { words[y * perRow + (x >> 6)] |= quint64(1) << (x & 63); }
    void row(int y, int x0, int x1) const
    {
        quint64 *line = words + y * perRow;
        const int first = x0 >> 6, last = x1 >> 6;
        const quint64 head = ~quint64(0) << (x0 & 63), tail = ~quint64(0) >> (63 - (x1 & 63));
        if (first == last) {
            line[first] |= head & tail;
            return;
        }
        line[first] |= head;
        std::fill(line + first + 1, line + last, ~quint64(0));
        line[last] |= tail;
    }
    void rows(int from, int to) const
    {
        *top = std::min(*top, from);
        *bottom = std::max(*bottom, to);
    }
};

// Sets the runs' pixels in the order given.
template <typename Target>
void drawRunsInOrder(const std::vector<RasterCanvas::Run> &runs, int w, int h, const Target &target)
{
    using Run = RasterCanvas::Run;
    auto inside = [=](int x, int y) { return unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h); };
    for (const Run &r : runs) {
        // Step along the longer axis; the other coordinate runs in 32.32 fixed point,
        // so that no step has to decide anything.
        const int dx = r.x1 - r.x0, dy = r.y1 - r.y0;
        const int n = std::max(std::abs(dx), std::abs(dy));
        const qint64 Half = qint64(1) << 31;
        target.rows(std::clamp(std::min(r.y0, r.y1), 0, h - 1), std::clamp(std::max(r.y0, r.y1), 0, h - 1));
        // The pixels lie between the two ends: with both on the surface, none needs its own test.
        const bool checked = !inside(r.x0, r.y0) || !inside(r.x1, r.y1);
        if (dy == 0 && !checked) { // a row of a fill, or a flat line
            target.row(r.y0, std::min(r.x0, r.x1), std::max(r.x0, r.x1));
            continue;
        }
        auto set = [&](int x, int y) {
            if (!checked || inside(x, y))
                target.pixel(x, y);
        };
        if (std::abs(dx) >= std::abs(dy)) {
            const int sx = dx < 0 ? -1 : 1;
            const qint64 inc = n ? (qint64(dy) << 32) / n : 0;
            qint64 yf = (qint64(r.y0) << 32) + Half;
            for (int i = 0, x = r.x0; i <= n; ++i, x += sx, yf += inc)
                set(x, int(yf >> 32));
        } else {
            const int sy = dy < 0 ? -1 : 1;
            const qint64 inc = (qint64(dx) << 32) / n;
            qint64 xf = (qint64(r.x0) << 32) + Half;
            for (int i = 0, y = r.y0; i <= n; ++i, y += sy, xf += inc)
                set(int(xf >> 32), y);
        }
    }
}

// Sorts the runs by their upper row and draws them onto the image's pixels, which then are
// reached row by row.
void drawRunsSorted(std::vector<RasterCanvas::Run> &runs, int w, int h, const ImageTarget &target)
{
    using Run = RasterCanvas::Run;
    auto row = [h](const Run &r) { return std::clamp(std::min(r.y0, r.y1), 0, h - 1); };
    std::vector<Run> sorted;
    try {
        std::vector<quint32> starts(std::size_t(h) + 1, 0);
        for (const Run &r : runs)
            ++starts[std::size_t(row(r)) + 1];
        for (std::size_t y = 1; y < starts.size(); ++y)
            starts[y] += starts[y - 1];
        sorted.resize(runs.size());
        for (const Run &r : runs)
            sorted[starts[std::size_t(row(r))]++] = r;
        runs.clear();
    } catch (const std::bad_alloc &) {
        sorted.swap(runs); // no memory to sort: the same pixels, in the order drawn
    }
    drawRunsInOrder(sorted, w, h, target);
}

// Sets the pixels of one-pixel dots (twips) that lie on the surface.
template <typename Target>
void drawDots(std::vector<QPointF> &dots, int w, int h, const Target &target)
{
    for (const QPointF &dot : dots) {
        const double px = pixelCentre(float(dot.x())), py = pixelCentre(float(dot.y()));
        if (px > 0 && py > 0 && px < w && py < h) {
            target.rows(int(py), int(py));
            target.pixel(int(px), int(py));
        }
    }
    dots.clear();
}

// Fills the paths (twips): each one's rows, those whose pixel centres lie inside.
template <typename Target>
void drawFills(std::vector<QPainterPath> &paths, SpanFiller &filler, std::vector<PixelSpan> &spans, int w, int h,
               const Target &target)
{
    const QTransform toPixels = QTransform::fromScale(PixelsPerTwip, PixelsPerTwip);
    for (const QPainterPath &path : paths) {
        spans.clear();
        filler.fill(path, toPixels, w, h, spans);
        for (const PixelSpan &span : spans) {
            const int x0 = std::max(span.x0, 0), x1 = std::min(span.x1, w - 1);
            if (span.y >= 0 && span.y < h && x0 <= x1) {
                target.rows(span.y, span.y);
                target.row(span.y, x0, x1);
            }
        }
    }
    paths.clear();
}
} // namespace

void RasterCanvas::queueRun(int x0, int y0, int x1, int y1)
{
    if (!m_surfaceReady)
        surface(); // the runs queued so far belong to the surface before the resize
    if (m_strips) {
        m_strips->addRun(x0, y0, x1, y1);
        return;
    }
    if (m_queued.capacity() < Batch)
        m_queued.reserve(Batch);
    m_queued.push_back({x0, y0, x1, y1});
    if (m_queued.size() == Batch)
        handOverQueued();
}

void RasterCanvas::waitForWorker() const
{
    if (m_worker.valid())
        m_worker.get();
}

void RasterCanvas::handOverQueued() const
{
    waitForWorker();
    if ((m_queued.empty() && m_fills.empty() && m_dots.empty()) || m_image.isNull()) {
        m_queued.clear();
        m_fills.clear();
        m_dots.clear();
        return;
    }
    const int w = m_image.width(), h = m_image.height();
    // The worker sets bits of a mask, an eighth of a byte a pixel, which the caches hold where the
    // picture's own pixels would miss them at nearly every step of a steep line; the mask is laid onto
    // the picture when it is read or the colour changes. Without memory for a mask, it draws on the picture.
    const qsizetype perRow = (qsizetype(w) + 63) / 64;
    if (m_maskSize != QSize(w, h)) {
        settleMask();
        try {
            m_mask.assign(std::size_t(perRow) * std::size_t(h), 0);
            m_maskSize = QSize(w, h);
        } catch (const std::bad_alloc &) {
            m_mask.clear();
            m_maskSize = QSize();
        }
    }
    std::swap(m_queued, m_handedOver);
    m_queued.clear();
    std::swap(m_fills, m_fillsHandedOver);
    m_fills.clear();
    std::swap(m_dots, m_dotsHandedOver);
    m_dots.clear();
    if (m_maskSize.isValid()) {
        const MaskTarget target{m_mask.data(), perRow, &m_maskTop, &m_maskBottom};
        m_worker = std::async(std::launch::async, [this, w, h, target] {
            drawRunsInOrder(m_handedOver, w, h, target);
            m_handedOver.clear();
            drawDots(m_dotsHandedOver, w, h, target);
            drawFills(m_fillsHandedOver, m_queuedFiller, m_queuedSpans, w, h, target);
        });
        return;
    }
    const ImageTarget target{m_image.bits(), m_image.bytesPerLine(), m_foreRgb}; // detaches here, on this thread
    m_bits = nullptr;
    m_worker = std::async(std::launch::async, [this, w, h, target] {
        drawRunsSorted(m_handedOver, w, h, target);
        drawDots(m_dotsHandedOver, w, h, target);
        drawFills(m_fillsHandedOver, m_queuedFiller, m_queuedSpans, w, h, target);
    });
}

void RasterCanvas::settleMask() const
{
    waitForWorker();
    if (m_maskTop > m_maskBottom)
        return;
    uchar *const bits = m_image.bits(); // detaches here
    m_bits = nullptr;
    const qsizetype stride = m_image.bytesPerLine();
    const qsizetype perRow = (qsizetype(m_maskSize.width()) + 63) / 64;
    const QRgb colour = m_foreRgb;
    for (int y = m_maskTop; y <= m_maskBottom; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(bits + y * stride);
        quint64 *words = m_mask.data() + y * perRow;
        for (qsizetype i = 0; i < perRow; ++i) {
            quint64 word = words[i];
            if (!word)
                continue;
            words[i] = 0;
            if (word == ~quint64(0)) {
                std::fill(line + i * 64, line + i * 64 + 64, colour);
                continue;
            }
            for (; word; word &= word - 1)
                line[i * 64 + std::countr_zero(word)] = colour;
        }
    }
    m_maskTop = std::numeric_limits<int>::max();
    m_maskBottom = -1;
}

void RasterCanvas::drawQueued() const
{
    // A drawing in many colours finishes a short queue at each change of colour.
    if (m_queued.size() < ShortQueue && m_dots.size() < ShortQueue && m_fills.size() < ShortFills) {
        settleMask();
        if ((!m_queued.empty() || !m_dots.empty() || !m_fills.empty()) && !m_image.isNull()) {
            const ImageTarget target{m_image.bits(), m_image.bytesPerLine(), m_foreRgb}; // detaches here
            m_bits = nullptr;
            const int w = m_image.width(), h = m_image.height();
            drawRunsInOrder(m_queued, w, h, target);
            drawDots(m_dots, w, h, target);
            drawFills(m_fills, m_queuedFiller, m_queuedSpans, w, h, target);
        }
        m_queued.clear();
        m_dots.clear();
        m_fills.clear();
        return;
    }
    handOverQueued();
    settleMask();
}

QImage RasterCanvas::image() const
{
    endPainting();
    surface();
    if (m_strips)
        return QImage();
    drawQueued();
    m_bits = nullptr;
    QImage &picture = surface();
    // Set here, on the one holder of the pixels, so that recording it copies nothing.
    if (m_dotsPerMetre > 0 && picture.dotsPerMeterX() != m_dotsPerMetre) {
        picture.setDotsPerMeterX(m_dotsPerMetre);
        picture.setDotsPerMeterY(m_dotsPerMetre);
    }
    return picture;
}

void RasterCanvas::setResolution(int dotsPerMetre) { m_dotsPerMetre = dotsPerMetre; }
