#include "drawing_mapping.h"

#include "affine.h"
#include "arc_tangent.h"
#include "circular_arc.h"
#include "ellipse_dots.h"
#include "conversion_error.h"
#include "numbers.h"
#include "segment_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double DegreesPerTurn = 360;
// The radians in a degree as circles have always been converted.
constexpr double RadiansPerDegree = 6.28318530717958 / 360;

double degreesInTurn(double degrees)
{
    const double d = std::fmod(degrees, DegreesPerTurn);
    return d < 0 ? d + DegreesPerTurn : d;
}

bool finitePoint(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Chords along a circular arc (any units) that stay within a quarter pixel of it at `pixelsPerUnit`.
int chordsFor(double radius, double sweep, double pixelsPerUnit)
{
    const double r = std::max(radius * pixelsPerUnit, 0.5);
    const double step = 2 * std::acos(std::max(-1.0, 1 - 0.25 / r));
    return int(std::clamp(std::ceil(std::abs(sweep) / step), 4.0, 4096.0));
}
} // namespace

DrawingMapping::DrawingMapping(ConversionState &state, Canvas &canvas)
    : m_state(state), m_canvas(canvas), m_drawing(state.Pass == 2)
{
}

void DrawingMapping::readScale()
{
    const double s = SettingNumber(m_state.DxfMultiplier, "DXF multiplier");
    if (!(s > 0) || !std::isfinite(s))
        throw ConversionError(ConversionError::Kind::InvalidSetting,
                              QStringLiteral("the DXF multiplier must be a number greater than 0, not \"%1\"")
                                  .arg(m_state.DxfMultiplier));
    m_s = s;
}

void DrawingMapping::setBlockTransform(const QTransform &transform)
{
    m_block = transform;
    updateTransform();
}

void DrawingMapping::setEntityTransform(const QTransform &transform)
{
    if (transform.isIdentity() && m_entity.isIdentity())
        return; // the common case, for every entity: nothing changes
    m_entity = transform;
    updateTransform();
}

void DrawingMapping::updateTransform()
{
    m_transform = m_entity * m_block;
    m_identity = m_transform.isIdentity();
    const double a = m_transform.m11(), b = m_transform.m12(), c = m_transform.m21(), d = m_transform.m22();
    const double xx = a * a + b * b, yy = c * c + d * d, xy = a * c + b * d;
    const double tolerance = 1e-9 * std::max(xx, yy);
    m_similarity = std::abs(xx - yy) <= tolerance && std::abs(xy) <= tolerance && xx > 0;
    m_scale = std::sqrt(xx);
    // The larger singular value: the root of the larger eigenvalue of the transform times its transpose.
    const double half = (xx + yy) / 2, spread = (xx - yy) / 2;
    m_stretch = std::sqrt(half + std::sqrt(spread * spread + xy * xy));
    m_mirrors = a * d - b * c < 0;
    // A mirroring similarity turns x over first, then turns by m_rotation.
    m_rotation = (m_mirrors ? std::atan2(-b, -a) : std::atan2(b, a)) * 180 / Pi;
}

void DrawingMapping::measure(double x, double y)
{
    if (m_state.MaxX < x)
        m_state.MaxX = x;
    if (m_state.MaxY < y)
        m_state.MaxY = y;
    m_state.Extent.add(x, y);
}

void DrawingMapping::point(QPointF p)
{
    if (!active())
        return;
    const QPointF q = m_identity ? p : m_transform.map(p);
    // One pixel left of and below the general mapping.
    const double px = (q.x() * m_s - 1) * 15;
    const double py = (q.y() * m_s - 1) * 15;
    // The dot's own place widens the largest x and y; whether the drawing must move
    // off the origin is judged by the general mapping.
    m_state.MaxX = std::max(m_state.MaxX, px);
    m_state.MaxY = std::max(m_state.MaxY, py);
    m_state.Extent.add(q.x() * m_s * 15, q.y() * m_s * 15);
    if (m_drawing) {
        useColor();
        m_canvas.plotPoint(canvasX(px), canvasY(py));
    }
}

void DrawingMapping::line(QPointF a, QPointF b)
{
    if (!active())
        return;
    const QPointF qa = m_identity ? a : m_transform.map(a);
    const QPointF qb = m_identity ? b : m_transform.map(b);
    // Whole twips, rounded after scaling so that fractions of a unit count.
    const qint32 X1 = WholeNumber((qa.x() * m_s) * 15);
    const qint32 Y1 = WholeNumber((qa.y() * m_s) * 15);
    const qint32 X2 = WholeNumber((qb.x() * m_s) * 15);
    const qint32 Y2 = WholeNumber((qb.y() * m_s) * 15);
    measure(X1, Y1);
    measure(X2, Y2);
    if (m_drawing) {
        useColor();
        const QPointF a(canvasX(X1), canvasY(Y1)), b(canvasX(X2), canvasY(Y2));
        if (!dashedSegment(a, b))
            m_canvas.drawLine(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
    }
}

void DrawingMapping::circle(QPointF centre, double radius)
{
    if (!active())
        return;
    if (!m_similarity) {
        ellipse(centre, {radius, 0}, 1, 0, 2 * Pi, false);
        return;
    }
    const QPointF c = m_identity ? centre : m_transform.map(centre);
    const double r = m_identity ? radius : radius * m_scale;
    const qint32 X = WholeNumber((c.x() * m_s) * 15);
    const qint32 Y = WholeNumber((c.y() * m_s) * 15);
    const qint32 R = WholeNumber((r * m_s) * 15);
    measure(double(X) + R, double(Y) + R);
    measure(double(X) - R, double(Y) - R);
    if (m_drawing) {
        useColor();
        // The pattern starts at the circle's own angle 0 and runs counter-clockwise in its own plane.
        const double start = m_identity ? 0 : (m_mirrors ? m_rotation + 180 : m_rotation) * Pi / 180;
        if (!dashedArc(X, Y, R, start, 2 * Pi, m_mirrors ? -1 : 1, DashAlignment::Closed))
            m_canvas.drawCircle(canvasX(X), canvasY(Y), float(R));
    }
}

void DrawingMapping::arc(QPointF centre, double radius, double startDegrees, double endDegrees)
{
    if (!active())
        return;
    // A whole turn or more, or ends that meet, is the whole circle, measured and drawn alike.
    if (!(endDegrees - startDegrees < DegreesPerTurn) ||
        (std::isfinite(startDegrees) && std::isfinite(endDegrees) &&
         degreesInTurn(startDegrees) == degreesInTurn(endDegrees))) {
        circle(centre, radius);
        return;
    }
    if (!m_similarity) {
        ellipse(centre, {radius, 0}, 1, startDegrees * Pi / 180, endDegrees * Pi / 180, false);
        return;
    }
    QPointF c = centre;
    double r = radius, start = startDegrees, end = endDegrees;
    if (!m_identity) {
        c = m_transform.map(centre);
        r = radius * m_scale;
        if (m_mirrors) {
            // Seen from above, the mirrored arc runs from the image of its end to the image of its start.
            start = m_rotation + 180 - endDegrees;
            end = m_rotation + 180 - startDegrees;
        } else {
            start = startDegrees + m_rotation;
            end = endDegrees + m_rotation;
        }
    }
    // Each end within one turn, so that single precision keeps the arc's length.
    start = degreesInTurn(start);
    end = degreesInTurn(end);
    const qint32 X = WholeNumber((c.x() * m_s) * 15);
    const qint32 Y = WholeNumber((c.y() * m_s) * 15);
    const qint32 R = WholeNumber((r * m_s) * 15);
    arcInTwips(X, Y, R, start * RadiansPerDegree, end * RadiansPerDegree, m_mirrors && !m_identity);
}

void DrawingMapping::arcInTwips(double cx, double cy, double r, double start, double end, bool reversed)
{
    const CircularArc arc{cx, cy, r, start, end};
    double reach[4];
    arc.reach(reach);
    measure(reach[0], reach[1]);
    measure(reach[2], reach[3]);
    if (m_drawing) {
        useColor();
        const double sweep = ArcSweep(start, end);
        const DashAlignment alignment = m_runOn ? DashAlignment::RunOn : DashAlignment::Ends;
        if (!dashedArc(cx, cy, r, reversed ? end : start, sweep, reversed ? -1 : 1, alignment))
            m_canvas.drawArc(canvasX(cx), canvasY(cy), float(r), float(start), float(end));
    }
}

void DrawingMapping::bulgeSegment(QPointF a, QPointF b, double bulge)
{
    if (!active())
        return;
    if (!m_similarity) {
        CircularArc arc;
        if (!CircularArc::fromBulge(a.x(), a.y(), b.x(), b.y(), bulge, arc)) {
            const QPointF ends[2] = {a, b};
            polyline(ends, 2);
            return;
        }
        // The bulge's arc runs counter-clockwise from start to end; the points go from a to b.
        const double sweep = ArcSweep(arc.start, arc.end);
        const int n = chordsFor(arc.r, sweep, m_s * m_stretch);
        std::vector<QPointF> points(std::size_t(n) + 1);
        for (int i = 0; i <= n; ++i) {
            const double t = bulge > 0 ? arc.start + sweep * i / n : arc.end - sweep * i / n;
            points[std::size_t(i)] = {arc.cx + arc.r * std::cos(t), arc.cy + arc.r * std::sin(t)};
        }
        points.front() = a;
        points.back() = b;
        strokePath(points.data(), qsizetype(points.size()), false,
                   m_runOn ? DashAlignment::RunOn : DashAlignment::Ends);
        return;
    }
    const QPointF qa = twips(m_identity ? a : m_transform.map(a));
    const QPointF qb = twips(m_identity ? b : m_transform.map(b));
    measure(qa.x(), qa.y());
    measure(qb.x(), qb.y());
    CircularArc arc;
    const double turn = m_mirrors ? -bulge : bulge;
    if (CircularArc::fromBulge(qa.x(), qa.y(), qb.x(), qb.y(), turn, arc))
        arcInTwips(arc.cx, arc.cy, arc.r, arc.start, arc.end, turn < 0); // a clockwise one runs from its end
    else if (m_drawing) {
        useColor();
        const QPointF a(canvasX(qa.x()), canvasY(qa.y())), b(canvasX(qb.x()), canvasY(qb.y()));
        if (!dashedSegment(a, b))
            m_canvas.drawLine(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
    }
}

void DrawingMapping::measurePoint(QPointF p)
{
    if (!active())
        return;
    const QPointF q = twips(m_identity ? p : m_transform.map(p));
    measure(q.x(), q.y());
}

double DrawingMapping::quarterPixel()
{
    const double length = 0.25 / (scale() * m_stretch);
    return std::isfinite(length) ? length : std::numeric_limits<double>::max();
}

QRectF DrawingMapping::visibleArea()
{
    // A pen of many pixels reaches into the canvas from lines a little outside it.
    constexpr double PenMargin = 16 * TwipsPerPixel;
    bool invertible = false;
    const QTransform back = m_transform.inverted(&invertible);
    if (!invertible)
        return {};
    // Canvas x = twips x + shift; canvas y = height - (twips y + shift): the canvas in twips before the shift.
    const double h = m_state.CanvasHeight;
    const QRectF twipsArea(QPointF(-PenMargin - m_state.ShiftX, h - m_canvas.height() - PenMargin - m_state.ShiftY),
                           QPointF(m_canvas.width() + PenMargin - m_state.ShiftX, h + PenMargin - m_state.ShiftY));
    const double unitsPerTwip = 1 / (scale() * TwipsPerPixel);
    return (QTransform::fromScale(unitsPerTwip, unitsPerTwip) * back).mapRect(twipsArea);
}

void DrawingMapping::segments(const std::vector<QLineF> &lines)
{
    if (!m_drawing || !active())
        return;
    useLineWeight();
    for (const QLineF &line : lines) {
        const QPointF a = canvasPoint(twips(m_identity ? line.p1() : m_transform.map(line.p1())));
        const QPointF b = canvasPoint(twips(m_identity ? line.p2() : m_transform.map(line.p2())));
        m_canvas.drawLine(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
    }
}

void DrawingMapping::ellipse(QPointF centre, QPointF major, double ratio, double t0, double t1, bool clockwise)
{
    if (!active())
        return;
    if (m_identity) {
        ellipseInPixels(centre.x() * m_s, centre.y() * m_s, major.x() * m_s, major.y() * m_s, ratio, t0, t1,
                        clockwise);
        return;
    }
    const QPointF minor = QPointF(-major.y(), major.x()) * (clockwise ? -ratio : ratio);
    ellipseAxes(centre, major, minor, t0, t1);
}

void DrawingMapping::ellipseAxes(QPointF centre, QPointF u, QPointF v, double t0, double t1)
{
    if (!active())
        return;
    const QPointF c = m_transform.map(centre);
    const QPointF origin = m_transform.map(QPointF());
    const QPointF U = m_transform.map(u) - origin, V = m_transform.map(v) - origin;
    // The parameter at which the conjugate half-diameters turn into the principal axes.
    const double uu = U.x() * U.x() + U.y() * U.y(), vv = V.x() * V.x() + V.y() * V.y();
    const double uv = U.x() * V.x() + U.y() * V.y();
    const double tau = 0.5 * std::atan2(2 * uv, uu - vv);
    const QPointF A = U * std::cos(tau) + V * std::sin(tau);
    const QPointF B = -U * std::sin(tau) + V * std::cos(tau);
    const double a = std::hypot(A.x(), A.y()), b = std::hypot(B.x(), B.y());
    if (!(a > 0) || !std::isfinite(a) || !std::isfinite(b) || !finitePoint(c))
        return;
    const bool mirrored = A.x() * B.y() - A.y() * B.x() < 0;
    ellipseInPixels(c.x() * m_s, c.y() * m_s, A.x() * m_s, A.y() * m_s, b / a, t0 - tau, t1 - tau, mirrored);
}

void DrawingMapping::ellipseInPixels(double cx, double cy, double mx, double my, double ratio, double t0, double t1,
                                     bool mirrored)
{
    const double a = std::sqrt(mx * mx + my * my);
    const double b = a * ratio;
    // The largest x and y have always been widened by the major radius from the centre, and by the axis
    // end as written, relative to the centre; the extent holds the ellipse's own box.
    m_state.MaxX = std::max({m_state.MaxX, (cx + a) * 15, mx * 15});
    m_state.MaxY = std::max({m_state.MaxY, (cy + a) * 15, my * 15});
    measureEllipse(cx, cy, mx, my, ratio, t0, t1, mirrored);
    if (!m_drawing)
        return;
    // Turning by the negated angle of the major axis in y-up pixels, then
    // flipping y, lays the axis along (mx, my) as the drawing shows it.
    const double theta = -ArcTangent(my, mx);
    useColor();
    const bool dashed = patternInTwips();
    if (dashed || m_lineWeight > 1) {
        // Dashes follow the length along the curve, and a wide line is drawn along it: chords within a quarter
        // pixel of it, from parameter 0 on a whole one, as the parameter runs.
        const bool whole = ArcSweep(t0, t1) >= 2 * Pi;
        const double from = whole ? 0 : t0, sweep = whole ? 2 * Pi : ArcSweep(t0, t1);
        const QPointF A(mx, my), B = QPointF(-my, mx) * (mirrored ? -ratio : ratio);
        const QPointF c(cx + m_state.ShiftX / 15, cy + m_state.ShiftY / 15);
        const double top = double(m_state.CanvasHeight) / 15;
        const int n = chordsFor(a, sweep, 1);
        std::vector<QPointF> points(std::size_t(n) + 1);
        for (int i = 0; i <= n; ++i) {
            const double t = from + sweep * i / n;
            const QPointF p = c + A * std::cos(t) + B * std::sin(t);
            points[std::size_t(i)] = QPointF(p.x() * 15, (top - p.y()) * 15);
        }
        if (dashed && dashedPath(points, whole ? DashAlignment::Closed : DashAlignment::Ends))
            return;
        if (m_lineWeight > 1) {
            m_canvas.drawPolyline(points.data(), qsizetype(points.size()));
            return;
        }
    }
    PlotEllipseDots(m_canvas, double(m_state.CanvasHeight) / 15,
                    {cx + m_state.ShiftX / 15, cy + m_state.ShiftY / 15, a, b}, theta, t0, t1, mirrored);
}

void DrawingMapping::measureEllipse(double cx, double cy, double mx, double my, double ratio, double t0, double t1,
                                    bool mirrored)
{
    // P(t) = c + A cos t + B sin t, in pixels; B runs the other way when the parameter turns clockwise.
    const QPointF A(mx, my);
    const QPointF B = QPointF(-my, mx) * (mirrored ? -ratio : ratio);
    const bool whole = ArcSweep(t0, t1) >= 2 * Pi;
    auto add = [&](double t) {
        if (whole || ArcPasses(t0, t1, t)) {
            const QPointF p = A * std::cos(t) + B * std::sin(t);
            m_state.Extent.add((cx + p.x()) * 15, (cy + p.y()) * 15);
        }
    };
    const double tx = std::atan2(B.x(), A.x()), ty = std::atan2(B.y(), A.y());
    for (const double t : {tx, tx + Pi, ty, ty + Pi})
        add(t);
    if (!whole) {
        add(t0);
        add(t1);
    }
}

void DrawingMapping::polyline(const QPointF *points, qsizetype count, bool closed)
{
    strokePath(points, count, closed, std::nullopt);
}

void DrawingMapping::curve(const std::vector<QPointF> &points, bool closed)
{
    strokePath(points.data(), qsizetype(points.size()), closed, DashAlignment::Ends);
}

void DrawingMapping::strokePath(const QPointF *points, qsizetype count, bool closed,
                                std::optional<DashAlignment> alignment)
{
    if (count <= 0 || !active())
        return;
    std::vector<QPointF> &mapped = m_points;
    mapped.clear();
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF q = twips(m_identity ? points[i] : m_transform.map(points[i]));
        measure(q.x(), q.y());
        if (m_drawing)
            mapped.push_back(canvasPoint(q));
    }
    if (!m_drawing)
        return;
    if (closed && count > 2)
        mapped.push_back(mapped.front());
    useColor();
    if (!alignment || !dashedPath(mapped, *alignment))
        m_canvas.drawPolyline(mapped.data(), qsizetype(mapped.size()));
}

void DrawingMapping::text(const TextShapes &shapes)
{
    if (shapes.isEmpty() || !active())
        return;
    drawGlyphs(shapes, m_transform * QTransform::fromScale(m_s * 15, m_s * 15));
    for (const QPolygonF &line : shapes.lines)
        polyline(line.constData(), line.size());
}

void DrawingMapping::drawGlyphs(const TextShapes &shapes, const QTransform &toTwips)
{
    const QTransform toCanvas(1, 0, 0, -1, m_state.ShiftX, double(m_state.CanvasHeight) - m_state.ShiftY);
    for (const PlacedGlyph &placed : shapes.glyphs) {
        const Glyph &glyph = *placed.glyph;
        // Font units straight to twips, one affine map a glyph.
        const QTransform t = AffineProduct(placed.place, toTwips);
        const double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22(), dx = t.dx(), dy = t.dy();
        auto twipsOf = [&](const QPointF &p) {
            return QPointF(a * p.x() + c * p.y() + dx, b * p.x() + d * p.y() + dy);
        };
        // The hull's box, measured by its corners: the same limits as each point, in two calls.
        double left = std::numeric_limits<double>::infinity(), bottom = left, right = -left, top = -left;
        for (const QPointF &p : glyph.hull) {
            const QPointF q = twipsOf(p);
            left = std::min(left, q.x());
            right = std::max(right, q.x());
            bottom = std::min(bottom, q.y());
            top = std::max(top, q.y());
        }
        measure(left, bottom);
        measure(right, top);
        if (!m_drawing)
            continue;
        useLineWeight();
        for (const QPolygonF &stroke : glyph.strokes) {
            m_strokePoints.clear();
            for (const QPointF &p : stroke)
                m_strokePoints.push_back(canvasPoint(twipsOf(p)));
            m_canvas.drawPolyline(m_strokePoints.data(), qsizetype(m_strokePoints.size()));
        }
        if (!glyph.outline.isEmpty())
            m_canvas.fillPath(AffineProduct(t, toCanvas).map(glyph.outline));
    }
}

void DrawingMapping::fill(const QPainterPath &path)
{
    if (path.isEmpty() || !active())
        return;
    const QPainterPath inTwips = (m_transform * QTransform::fromScale(m_s * 15, m_s * 15)).map(path);
    const QRectF box = inTwips.boundingRect();
    measure(box.left(), box.top());
    measure(box.right(), box.bottom());
    if (!m_drawing)
        return;
    // x moves by the shift; y is flipped about the canvas height after its shift.
    const QTransform toCanvas(1, 0, 0, -1, m_state.ShiftX, double(m_state.CanvasHeight) - m_state.ShiftY);
    useColor();
    m_canvas.fillPath(toCanvas.map(inTwips));
}

void DrawingMapping::endlessLine(QPointF base, QPointF direction, bool ray)
{
    if (!m_drawing || !active())
        return;
    const QPointF origin = m_transform.map(QPointF());
    const QPointF b = canvasPoint(twips(m_transform.map(base)));
    const QPointF d0 = m_transform.map(direction) - origin;
    const QPointF d(d0.x() * m_s * 15, -d0.y() * m_s * 15);
    if (!finitePoint(b) || !finitePoint(d) || (d.x() == 0 && d.y() == 0))
        return;
    // Cut b + t d to the canvas grown by a pixel all round (Liang and Barsky).
    const double pad = 15;
    const double lo[2] = {-pad, -pad}, hi[2] = {m_canvas.width() + pad, m_canvas.height() + pad};
    const double p[2] = {b.x(), b.y()}, v[2] = {d.x(), d.y()};
    double tMin = ray ? 0 : -std::numeric_limits<double>::infinity();
    double tMax = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 2; ++i) {
        if (v[i] == 0) {
            if (p[i] < lo[i] || p[i] > hi[i])
                return;
            continue;
        }
        const double ta = (lo[i] - p[i]) / v[i], tb = (hi[i] - p[i]) / v[i];
        tMin = std::max(tMin, std::min(ta, tb));
        tMax = std::min(tMax, std::max(ta, tb));
    }
    if (!(tMin <= tMax))
        return;
    useColor();
    m_canvas.drawLine(float(p[0] + tMin * v[0]), float(p[1] + tMin * v[1]), float(p[0] + tMax * v[0]),
                      float(p[1] + tMax * v[1]));
}

namespace {
// An angle (radians) within one turn from 0, so that single precision keeps an arc's length.
double withinTurn(double angle)
{
    const double a = std::fmod(angle, 2 * Pi);
    return a < 0 ? a + 2 * Pi : a;
}
} // namespace

bool DrawingMapping::patternInTwips()
{
    if (m_pattern.empty())
        return false;
    // The block references' scale, an area's worth: a stretched reference stretches its pattern by the mean.
    const double det = m_block.m11() * m_block.m22() - m_block.m12() * m_block.m21();
    const double k = m_s * TwipsPerPixel * std::sqrt(std::abs(det));
    m_twipsPerUnit = k;
    m_twipsPattern.resize(m_pattern.size());
    double total = 0;
    for (std::size_t i = 0; i < m_pattern.size(); ++i) {
        m_twipsPattern[i] = m_pattern[i] * k;
        total += std::abs(m_twipsPattern[i]);
    }
    // Too fine to show as dashes; this also bounds the dashes to a few for each pixel a line sets.
    constexpr double Shortest = 2 * TwipsPerPixel;
    return std::isfinite(total) && total >= Shortest && total >= double(m_pattern.size()) * TwipsPerPixel / 4;
}

QRectF DrawingMapping::canvasReach() const
{
    const double margin = (std::max(m_lineWeight / 2.0, 14.0) + 2) * TwipsPerPixel;
    return QRectF(-margin, -margin, m_canvas.width() + 2 * margin, m_canvas.height() + 2 * margin);
}

QRectF DrawingMapping::reachableTwips() const
{
    // Canvas x = twips x + shift; canvas y = height - (twips y + shift).
    const QRectF c = canvasReach();
    const double h = m_state.CanvasHeight;
    return QRectF(QPointF(c.left() - m_state.ShiftX, h - c.bottom() - m_state.ShiftY),
                  QPointF(c.right() - m_state.ShiftX, h - c.top() - m_state.ShiftY));
}

void DrawingMapping::setPatternTexts(SharedPatternTexts texts, double scale)
{
    m_marked.clear();
    m_marks.clear();
    m_texts = texts && !texts->empty() ? std::move(texts) : nullptr;
    m_textScale = scale;
    if (!m_texts)
        return;
    m_marked.assign(m_pattern.size(), 0);
    for (const PatternText &text : *m_texts)
        if (text.element < m_marked.size())
            m_marked[text.element] = 1;
}

bool DrawingMapping::placeDashes(double length, DashAlignment alignment,
                                 const std::vector<std::pair<double, double>> &reach)
{
    m_dashes.clear();
    m_marks.clear();
    if (reach.empty()) // nothing shows, yet the piece may be dashed rather than continuous
        return PlaceDashes(m_twipsPattern, length, alignment, 1, 0, m_dashes, m_phase);
    std::vector<PatternMark> *marks = m_texts ? &m_rangeMarks : nullptr;
    for (const auto &[from, to] : reach) {
        if (!PlaceDashes(m_twipsPattern, length, alignment, from, to, m_rangeDashes, m_phase, m_marked, marks))
            return false;
        // A dash across two stretches comes from both.
        for (const Dash &dash : m_rangeDashes)
            if (m_dashes.empty() || dash.start > m_dashes.back().start)
                m_dashes.push_back(dash);
        if (marks)
            for (const PatternMark &mark : m_rangeMarks)
                if (m_marks.empty() || mark.order > m_marks.back().order)
                    m_marks.push_back(mark);
    }
    return true;
}

void DrawingMapping::drawMarkTexts(const PatternMark &mark, QPointF p, double direction)
{
    const double f = m_twipsPerUnit * m_textScale; // pattern units to twips
    if (!(f > 0) || !std::isfinite(f) || !finitePoint(p) || !std::isfinite(direction))
        return;
    const QRectF reach = reachableTwips();
    const QPointF at(p.x() - m_state.ShiftX, double(m_state.CanvasHeight) - m_state.ShiftY - p.y()); // y up
    const QPointF along(std::cos(direction), std::sin(direction)), across(-along.y(), along.x());
    for (const PatternText &text : *m_texts) {
        if (text.element != mark.element)
            continue;
        const double turn = text.absolute ? (m_identity ? 0 : m_rotation) * Pi / 180 : direction;
        const double rotation = std::isfinite(text.rotationDegrees) ? text.rotationDegrees * Pi / 180 : 0;
        const double angle = turn + rotation;
        const QPointF origin = at + (along * text.offset.x() + across * text.offset.y()) * f;
        QTransform place;
        if (text.upright && std::cos(angle) < -1e-9) {
            // Half a turn about its middle, so that it reads from left to right and stays where it stood.
            const QPointF c = text.bounds.center();
            place = QTransform(-1, 0, 0, -1, 2 * c.x(), 2 * c.y());
        }
        place *= QTransform::fromScale(f, f) * QTransform().rotateRadians(angle) *
                 QTransform::fromTranslate(origin.x(), origin.y());
        // A text far larger than any picture has no place in one, and single precision could not draw it.
        constexpr double Largest = 1e7;
        const QRectF box = place.mapRect(text.bounds);
        if (!finitePoint(box.topLeft()) || !finitePoint(box.bottomRight()) || !(box.width() <= Largest) ||
            !(box.height() <= Largest) || box.right() < reach.left() || box.left() > reach.right() ||
            box.bottom() < reach.top() || box.top() > reach.bottom())
            continue;
        drawGlyphs(text.shapes, place);
        const QTransform toCanvas(1, 0, 0, -1, m_state.ShiftX, double(m_state.CanvasHeight) - m_state.ShiftY);
        for (const QPolygonF &line : text.shapes.lines) {
            m_strokePoints.clear();
            for (const QPointF &q : line)
                m_strokePoints.push_back(toCanvas.map(place.map(q)));
            m_canvas.drawPolyline(m_strokePoints.data(), qsizetype(m_strokePoints.size()));
        }
    }
}

void DrawingMapping::dashLine(QPointF a, QPointF b)
{
    m_canvas.drawLine(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
}

bool DrawingMapping::dashedSegment(QPointF a, QPointF b)
{
    if (!patternInTwips())
        return false;
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0) || !std::isfinite(length))
        return false;
    std::vector<std::pair<double, double>> reach;
    double t0 = 0, t1 = 0;
    if (ClipParameters(a, d, canvasReach(), t0, t1))
        reach.emplace_back(t0 * length, t1 * length);
    if (!placeDashes(length, m_runOn ? DashAlignment::RunOn : DashAlignment::Ends, reach))
        return false;
    if (m_runOn)
        m_phase = PhaseAfter(m_twipsPattern, m_phase, length);
    for (const Dash &dash : m_dashes)
        dashLine(a + d * (dash.start / length), a + d * (dash.end / length));
    for (const PatternMark &mark : m_marks)
        drawMarkTexts(mark, a + d * (mark.at / length), std::atan2(-d.y(), d.x()));
    return true;
}

bool DrawingMapping::dashedArc(double cx, double cy, double r, double start, double sweep, int direction,
                               DashAlignment alignment)
{
    if (!patternInTwips())
        return false;
    const double length = r * sweep;
    if (!(length > 0) || !std::isfinite(length))
        return false;
    auto at = [&](double along) { return start + direction * along / r; };
    auto pointAt = [&](double angle) { return QPointF(cx + r * std::cos(angle), cy + r * std::sin(angle)); };
    // The stretches of the arc that can show: cut where the circle crosses the edges of what shows.
    const QRectF box = reachableTwips();
    const QRectF round(cx - r, cy - r, 2 * r, 2 * r);
    std::vector<std::pair<double, double>> reach;
    if (box.contains(round)) {
        reach.emplace_back(0, length);
    } else if (box.intersects(round)) {
        std::vector<double> cuts{0, length};
        auto cut = [&](double angle) {
            const double along = withinTurn(direction * (angle - start)) * r;
            if (along > 0 && along < length)
                cuts.push_back(along);
        };
        for (const double x : {box.left(), box.right()})
            if (const double c = (x - cx) / r; std::abs(c) <= 1) {
                cut(std::acos(c));
                cut(-std::acos(c));
            }
        for (const double y : {box.top(), box.bottom()})
            if (const double s = (y - cy) / r; std::abs(s) <= 1) {
                cut(std::asin(s));
                cut(Pi - std::asin(s));
            }
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t i = 1; i < cuts.size(); ++i) {
            if (!box.contains(pointAt(at((cuts[i - 1] + cuts[i]) / 2))))
                continue;
            if (!reach.empty() && reach.back().second == cuts[i - 1])
                reach.back().second = cuts[i];
            else
                reach.emplace_back(cuts[i - 1], cuts[i]);
        }
    }
    if (!placeDashes(length, alignment, reach))
        return false;
    if (m_runOn)
        m_phase = PhaseAfter(m_twipsPattern, m_phase, length);
    auto onCanvas = [&](QPointF p) { return QPointF(canvasX(p.x()), canvasY(p.y())); };
    for (const Dash &dash : m_dashes) {
        const double a0 = at(dash.start), a1 = at(dash.end);
        const double from = withinTurn(std::min(a0, a1)), span = std::abs(a1 - a0);
        const float f0 = float(from), f1 = float(withinTurn(from + span));
        // A dash shorter than a pixel is its chord; so is one whose ends single precision cannot tell apart.
        double drawn = double(f1) - double(f0);
        if (drawn <= 0)
            drawn += 2 * Pi;
        if (dash.end - dash.start < TwipsPerPixel || std::abs(drawn - span) > 1e-3 * span + 1e-6)
            dashLine(onCanvas(pointAt(a0)), onCanvas(pointAt(a1)));
        else
            m_canvas.drawArc(canvasX(cx), canvasY(cy), float(r), f0, f1);
    }
    for (const PatternMark &mark : m_marks) {
        const double angle = at(mark.at);
        drawMarkTexts(mark, onCanvas(pointAt(angle)), angle + direction * Pi / 2);
    }
    return true;
}

bool DrawingMapping::dashedPath(const std::vector<QPointF> &points, DashAlignment alignment)
{
    if (points.size() < 2 || !patternInTwips())
        return false;
    // The length along the path at each point, and the stretches whose chords reach what shows.
    std::vector<double> along(points.size(), 0);
    std::vector<std::pair<double, double>> reach;
    const QRectF box = canvasReach();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF &p = points[i - 1], &q = points[i];
        along[i] = along[i - 1] + std::hypot(q.x() - p.x(), q.y() - p.y());
        const QRectF chord = QRectF(p, q).normalized();
        if (chord.right() >= box.left() && chord.left() <= box.right() && chord.bottom() >= box.top() &&
            chord.top() <= box.bottom()) {
            if (!reach.empty() && reach.back().second == along[i - 1])
                reach.back().second = along[i];
            else
                reach.emplace_back(along[i - 1], along[i]);
        }
    }
    const double length = along.back();
    if (!(length > 0) || !std::isfinite(length))
        return false;
    if (!placeDashes(length, alignment, reach))
        return false;
    if (m_runOn)
        m_phase = PhaseAfter(m_twipsPattern, m_phase, length);
    auto pointAt = [&](std::size_t i, double s) {
        const double span = along[i + 1] - along[i];
        const double f = span > 0 ? (s - along[i]) / span : 0;
        return points[i] + (points[i + 1] - points[i]) * f;
    };
    std::vector<QPointF> &piece = m_piece;
    for (const Dash &dash : m_dashes) {
        // The chord that holds the dash's start, and the points up to its end.
        std::size_t i = std::size_t(std::upper_bound(along.begin(), along.end(), dash.start) - along.begin());
        i = std::min(i == 0 ? 0 : i - 1, points.size() - 2);
        if (dash.end <= dash.start) {
            const QPointF p = pointAt(i, dash.start);
            dashLine(p, p);
            continue;
        }
        piece.clear();
        piece.push_back(pointAt(i, dash.start));
        while (i + 2 < points.size() && along[i + 1] < dash.end)
            piece.push_back(points[++i]);
        piece.push_back(pointAt(i, dash.end));
        m_canvas.drawPolyline(piece.data(), qsizetype(piece.size()));
    }
    for (const PatternMark &mark : m_marks) {
        std::size_t i = std::size_t(std::upper_bound(along.begin(), along.end(), mark.at) - along.begin());
        i = std::min(i == 0 ? 0 : i - 1, points.size() - 2);
        // A chord of no length has no direction: the nearest one before that has.
        std::size_t j = i;
        while (j > 0 && points[j + 1] == points[j])
            --j;
        const QPointF d = points[j + 1] - points[j];
        drawMarkTexts(mark, pointAt(i, mark.at), std::atan2(-d.y(), d.x()));
    }
    return true;
}
