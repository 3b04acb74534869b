#include "clipping_canvas.h"

#include "segment_clip.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Chords along a circle of `r` twips that stay within a quarter pixel of it over `sweep` radians.
int chordsFor(double r, double sweep)
{
    const double pixels = std::max(r / TwipsPerPixel, 0.5);
    const double step = 2 * std::acos(std::max(-1.0, 1 - 0.25 / pixels));
    return int(std::clamp(std::ceil(std::abs(sweep) / step), 4.0, 4096.0));
}

QRectF boxAround(const QPointF *points, qsizetype count)
{
    double x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
    for (qsizetype i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x());
        x1 = std::max(x1, points[i].x());
        y0 = std::min(y0, points[i].y());
        y1 = std::max(y1, points[i].y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}
} // namespace

ClippingCanvas::ClippingCanvas(Canvas &inner, const QRectF &rect) : ForwardingCanvas(inner), m_bounds(rect.normalized()) {}

ClippingCanvas::ClippingCanvas(Canvas &inner, const QPainterPath &outline)
    : ForwardingCanvas(inner), m_bounds(outline.boundingRect()), m_rectangle(false), m_outline(outline)
{
    m_outline.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF &polygon : m_outline.toSubpathPolygons()) {
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i)
            m_edges.emplace_back(polygon[i], polygon[i + 1]);
        if (polygon.size() > 2 && polygon.first() != polygon.last())
            m_edges.emplace_back(polygon.last(), polygon.first());
    }
}

ClippingCanvas::Overlap ClippingCanvas::overlap(const QRectF &box) const
{
    if (box.right() < m_bounds.left() || box.left() > m_bounds.right() || box.bottom() < m_bounds.top() ||
        box.top() > m_bounds.bottom() || !(box.left() == box.left()) || !(box.top() == box.top()))
        return Overlap::Outside;
    if (m_rectangle)
        return m_bounds.contains(box) ? Overlap::Inside : Overlap::Crossing;
    // A box within the outline's box may still cross its edges.
    return m_outline.contains(box) ? Overlap::Inside : Overlap::Crossing;
}

ClippingCanvas::Overlap ClippingCanvas::strokeOverlap(const QRectF &box) const
{
    const double h = halfPen();
    return overlap(h > 0 ? box.adjusted(-h, -h, h, h) : box);
}

double ClippingCanvas::halfPen() const
{
    // The inner canvas draws at the line weight where it is wider than the draw width.
    const int pen = std::max(m_drawWidth, m_lineWeight);
    return pen > 1 ? pen * TwipsPerPixel / 2 : 0;
}

void ClippingCanvas::fillStroke(const QPointF *points, qsizetype count)
{
    QPainterPath centre;
    centre.moveTo(points[0]);
    for (qsizetype i = 1; i < count; ++i)
        centre.lineTo(points[i]);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * halfPen());
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath outline = stroker.createStroke(centre);
    if (count == 1) // a dot: createStroke() makes nothing of a path without length
        outline.addEllipse(points[0], halfPen(), halfPen());
    fillPath(outline);
}

bool ClippingCanvas::inside(QPointF p) const
{
    if (m_rectangle)
        return m_bounds.contains(p);
    return m_bounds.contains(p) && m_outline.contains(p);
}

void ClippingCanvas::cut(QPointF a, QPointF b, std::vector<double> &pieces) const
{
    pieces.clear();
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    if (m_rectangle) {
        double t0 = 0, t1 = 1;
        if (ClipParameters(a, b - a, m_bounds, t0, t1) && t0 == t0 && t1 == t1) {
            pieces.push_back(t0);
            pieces.push_back(t1);
        }
        return;
    }
    // Where the segment crosses the outline's edges; between crossings it is wholly in or out.
    std::vector<double> ts{0, 1};
    for (const QLineF &edge : m_edges) {
        const double ex = edge.dx(), ey = edge.dy();
        const double denominator = dx * ey - dy * ex;
        if (denominator == 0)
            continue;
        const double wx = edge.p1().x() - a.x(), wy = edge.p1().y() - a.y();
        const double t = (wx * ey - wy * ex) / denominator;
        const double u = (wx * dy - wy * dx) / denominator;
        if (t > 0 && t < 1 && u >= 0 && u <= 1)
            ts.push_back(t);
    }
    std::sort(ts.begin(), ts.end());
    for (std::size_t i = 0; i + 1 < ts.size(); ++i) {
        const double mid = (ts[i] + ts[i + 1]) / 2;
        if (ts[i + 1] > ts[i] && m_outline.contains(QPointF(a.x() + dx * mid, a.y() + dy * mid))) {
            if (!pieces.empty() && pieces.back() == ts[i])
                pieces.back() = ts[i + 1]; // continues the piece before
            else {
                pieces.push_back(ts[i]);
                pieces.push_back(ts[i + 1]);
            }
        }
    }
}

void ClippingCanvas::plotPoint(float x, float y)
{
    const QPointF p(x, y);
    if (halfPen() == 0) {
        if (inside(p))
            m_inner.plotPoint(x, y);
        return;
    }
    const Overlap o = strokeOverlap(QRectF(p, p));
    if (o == Overlap::Inside)
        m_inner.plotPoint(x, y);
    else if (o == Overlap::Crossing)
        fillStroke(&p, 1);
}

void ClippingCanvas::drawLine(float x1, float y1, float x2, float y2)
{
    const QPointF a(x1, y1), b(x2, y2);
    const Overlap o = strokeOverlap(QRectF(a, b).normalized());
    if (o == Overlap::Inside) {
        m_inner.drawLine(x1, y1, x2, y2);
        return;
    }
    if (o == Overlap::Outside)
        return;
    if (halfPen() > 0) {
        const QPointF ends[2] = {a, b};
        fillStroke(ends, 2);
        return;
    }
    cut(a, b, m_pieces);
    for (std::size_t i = 0; i + 1 < m_pieces.size(); i += 2) {
        const QPointF p = a + (b - a) * m_pieces[i], q = a + (b - a) * m_pieces[i + 1];
        m_inner.drawLine(float(p.x()), float(p.y()), float(q.x()), float(q.y()));
    }
}

void ClippingCanvas::drawPolyline(const QPointF *points, qsizetype count)
{
    if (count < 1)
        return;
    const Overlap o = strokeOverlap(boxAround(points, count));
    if (o == Overlap::Inside) {
        m_inner.drawPolyline(points, count);
        return;
    }
    if (o == Overlap::Outside)
        return;
    if (halfPen() > 0) {
        fillStroke(points, count);
        return;
    }
    if (count == 1) {
        if (inside(points[0]))
            m_inner.drawPolyline(points, count);
        return;
    }
    // Runs of pieces that join end to end go on as one polyline each.
    m_run.clear();
    std::vector<double> &pieces = m_pieces;
    for (qsizetype i = 0; i + 1 < count; ++i) {
        const QPointF a = points[i], b = points[i + 1];
        cut(a, b, pieces);
        for (std::size_t k = 0; k + 1 < pieces.size(); k += 2) {
            const QPointF p = a + (b - a) * pieces[k], q = a + (b - a) * pieces[k + 1];
            if (m_run.empty() || pieces[k] != 0 || m_run.back() != p) {
                if (m_run.size() > 1)
                    m_inner.drawPolyline(m_run.data(), qsizetype(m_run.size()));
                m_run.assign({p});
            }
            m_run.push_back(q);
        }
        if (pieces.empty() || pieces.back() != 1) {
            if (m_run.size() > 1)
                m_inner.drawPolyline(m_run.data(), qsizetype(m_run.size()));
            m_run.clear();
        }
    }
    if (m_run.size() > 1)
        m_inner.drawPolyline(m_run.data(), qsizetype(m_run.size()));
}

void ClippingCanvas::drawCircle(float x, float y, float r)
{
    const Overlap o = strokeOverlap(QRectF(x - r, y - r, 2 * double(r), 2 * double(r)));
    if (o == Overlap::Inside)
        m_inner.drawCircle(x, y, r);
    else if (o == Overlap::Crossing)
        drawArcCut(x, y, r, 0, 2 * std::numbers::pi);
}

void ClippingCanvas::drawArc(float x, float y, float r, float start, float end)
{
    const Overlap o = strokeOverlap(QRectF(x - r, y - r, 2 * double(r), 2 * double(r)));
    if (o == Overlap::Inside) {
        m_inner.drawArc(x, y, r, start, end);
        return;
    }
    if (o == Overlap::Outside)
        return;
    double sweep = double(end) - double(start);
    if (sweep < 0)
        sweep += 2 * std::numbers::pi;
    drawArcCut(x, y, r, start, sweep);
}

void ClippingCanvas::drawArcCut(double x, double y, double r, double start, double sweep)
{
    // Counter-clockwise on the screen, whose y grows downward.
    const int chords = chordsFor(r, sweep);
    std::vector<QPointF> points;
    points.reserve(std::size_t(chords) + 1);
    for (int i = 0; i <= chords; ++i) {
        const double a = start + sweep * i / chords;
        points.emplace_back(x + r * std::cos(a), y - r * std::sin(a));
    }
    drawPolyline(points.data(), qsizetype(points.size()));
}

void ClippingCanvas::fillPath(const QPainterPath &path)
{
    const Overlap o = overlap(path.boundingRect());
    if (o == Overlap::Inside) {
        m_inner.fillPath(path);
        return;
    }
    if (o == Overlap::Outside)
        return;
    QPainterPath clip;
    if (m_rectangle)
        clip.addRect(m_bounds);
    else
        clip = m_outline;
    const QPainterPath within = path.intersected(clip);
    if (!within.isEmpty())
        m_inner.fillPath(within);
}
