#include "span_fill.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double Tolerance = 0.2; // pixels between a curve and its chords
constexpr int MaxChords = 1024;   // per curve
constexpr int BandRows = 256;     // rows filled at once

// The first pixel (row or column) whose centre lies at or after v; a double, so that far-off values cannot
// overflow an int before they are clamped. Within the range of an int, by truncation: std::ceil is a
// library call on plain x86-64, and this runs for every edge and crossing.
double firstCentre(double v)
{
    const double u = v - 0.5;
    if (!(std::abs(u) < 1e9))
        return std::ceil(u);
    const double t = double(int(u));
    return t < u ? t + 1 : t;
}
} // namespace

void SpanFiller::lineTo(QPointF p)
{
    QPointF a = m_last, b = p;
    m_last = p;
    if (a.y() == b.y())
        return;
    const int winding = a.y() < b.y() ? 1 : -1;
    if (winding < 0)
        std::swap(a, b);
    const double first = std::max(firstCentre(a.y()) - m_firstRow, 0.0);
    const double end = std::min(firstCentre(b.y()) - m_firstRow, double(m_rows));
    if (!(first < end))
        return;
    m_edges.push_back({a.x(), a.y(), b.x(), b.y(), int(first), int(end), winding});
}

void SpanFiller::cubicTo(QPointF c1, QPointF c2, QPointF end)
{
    // Chords at even steps of the parameter stay within 3/4 of the larger second difference over n^2.
    const QPointF p0 = m_last;
    const QPointF d1 = p0 - 2 * c1 + c2, d2 = c1 - 2 * c2 + end;
    const double bend = std::max(d1.x() * d1.x() + d1.y() * d1.y(), d2.x() * d2.x() + d2.y() * d2.y());
    const int n = int(std::clamp(std::ceil(std::sqrt(0.75 * std::sqrt(bend) / Tolerance)), 1.0, double(MaxChords)));
    for (int i = 1; i < n; ++i) {
        const double t = double(i) / n, u = 1 - t;
        lineTo(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * end);
    }
    lineTo(end);
}

void SpanFiller::closeSubpath()
{
    if (m_last.x() != m_start.x() || m_last.y() != m_start.y())
        lineTo(m_start);
}

void SpanFiller::fill(const QPainterPath &path, const QTransform &toPixels, int width, int height,
                      std::vector<PixelSpan> &spans)
{
    const int count = path.elementCount();
    if (width <= 0 || height <= 0 || count == 0)
        return;
    // Map the elements, and find the rows they may cross.
    const double a = toPixels.m11(), b = toPixels.m12(), c = toPixels.m21(), d = toPixels.m22();
    const double dx = toPixels.dx(), dy = toPixels.dy();
    m_mapped.resize(std::size_t(count));
    double top = std::numeric_limits<double>::infinity(), bottom = -top;
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        const QPointF p(a * e.x + c * e.y + dx, b * e.x + d * e.y + dy);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return;
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
        m_mapped[std::size_t(i)] = p;
    }
    const double firstRow = std::clamp(firstCentre(top), 0.0, double(height));
    const double endRow = std::clamp(firstCentre(bottom), 0.0, double(height));
    if (!(firstRow < endRow))
        return;
    m_firstRow = int(firstRow);
    m_rows = int(endRow) - m_firstRow;

    // The edges of the closed, flattened subpaths.
    m_edges.clear();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        const QPointF p = m_mapped[std::size_t(i)];
        if (e.isMoveTo()) {
            if (i > 0)
                closeSubpath();
            m_start = m_last = p;
        } else if (e.isCurveTo() && i + 2 < count) {
            cubicTo(p, m_mapped[std::size_t(i) + 1], m_mapped[std::size_t(i) + 2]);
            i += 2;
        } else {
            lineTo(p);
        }
    }
    closeSubpath();

    const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
    m_active.clear();
    if (m_rows <= BandRows) {
        for (const Edge &e : m_edges)
            m_active.push_back(&e);
        fillBand(0, m_rows, m_active, evenOdd, width, spans);
        return;
    }
    // Band by band, with the edges that reach into each.
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge &p, const Edge &q) { return p.row0 < q.row0; });
    std::size_t next = 0;
    for (int band0 = 0; band0 < m_rows; band0 += BandRows) {
        const int band1 = std::min(band0 + BandRows, m_rows);
        std::erase_if(m_active, [band0](const Edge *e) { return e->row1 <= band0; });
        while (next < m_edges.size() && m_edges[next].row0 < band1)
            m_active.push_back(&m_edges[next++]);
        fillBand(band0, band1, m_active, evenOdd, width, spans);
    }
}

void SpanFiller::fillBand(int band0, int band1, const std::vector<const Edge *> &edges, bool evenOdd, int width,
                          std::vector<PixelSpan> &spans)
{
    // Each row's crossings in its own stretch: counted, then placed.
    const int rows = band1 - band0;
    m_rowStart.assign(std::size_t(rows) + 1, 0);
    for (const Edge *e : edges)
        for (int r = std::max(e->row0, band0); r < std::min(e->row1, band1); ++r)
            ++m_rowStart[std::size_t(r - band0) + 1];
    for (std::size_t r = 1; r < m_rowStart.size(); ++r)
        m_rowStart[r] += m_rowStart[r - 1];
    m_crossings.resize(m_rowStart.back());
    for (const Edge *e : edges) {
        const double run = e->x1 - e->x0, rise = e->y1 - e->y0;
        for (int r = std::max(e->row0, band0); r < std::min(e->row1, band1); ++r) {
            const double t = (m_firstRow + r + 0.5 - e->y0) / rise;
            const double x = std::isfinite(run) ? e->x0 + run * t : e->x0 * (1 - t) + e->x1 * t;
            m_crossings[m_rowStart[std::size_t(r - band0)]++] = {x, e->winding};
        }
    }
    for (int r = 0; r < rows; ++r) {
        // Placing moved each row's start to the next row's.
        const auto begin = m_crossings.begin() + (r == 0 ? 0 : std::ptrdiff_t(m_rowStart[std::size_t(r) - 1]));
        const auto end = m_crossings.begin() + std::ptrdiff_t(m_rowStart[std::size_t(r)]);
        std::sort(begin, end, [](const Crossing &p, const Crossing &q) { return p.x < q.x; });
        int winding = 0;
        for (auto x = begin; x != end && x + 1 != end; ++x) {
            winding += evenOdd ? 1 : x->winding;
            if (evenOdd ? !(winding & 1) : winding == 0)
                continue;
            // The pixels whose centres lie in [this crossing, the next).
            const double x0 = std::max(firstCentre(x->x), 0.0);
            const double x1 = std::min(firstCentre((x + 1)->x) - 1, double(width - 1));
            if (x0 <= x1)
                spans.push_back({m_firstRow + band0 + r, int(x0), int(x1)});
        }
    }
}
