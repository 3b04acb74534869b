#include "polyline_shape.h"

#include "circular_arc.h"
#include "drawing_mapping.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {
// The band a segment of width w0 at `a` to w1 at `b` covers, straight or along its bulge's arc.
void addBand(QPainterPath &path, const PolylineVertex &a, const PolylineVertex &b, double pixelsPerUnit)
{
    const double w0 = a.startWidth / 2, w1 = a.endWidth / 2;
    QPolygonF band;
    CircularArc arc;
    if (CircularArc::fromBulge(a.p.x(), a.p.y(), b.p.x(), b.p.y(), a.bulge, arc)) {
        const double sweep = ArcSweep(arc.start, arc.end);
        const double step = 2 * std::acos(std::max(-1.0, 1 - 0.25 / std::max(arc.r * pixelsPerUnit, 0.5)));
        const int n = int(std::clamp(std::ceil(sweep / step), 4.0, 2048.0));
        QPolygonF outer, inner;
        for (int i = 0; i <= n; ++i) {
            const double f = double(i) / n;
            const double t = a.bulge > 0 ? arc.start + sweep * f : arc.end - sweep * f;
            const double half = w0 + (w1 - w0) * f;
            const QPointF dir(std::cos(t), std::sin(t));
            outer << QPointF(arc.cx, arc.cy) + dir * (arc.r + half);
            inner << QPointF(arc.cx, arc.cy) + dir * std::max(0.0, arc.r - half);
        }
        band = outer;
        for (auto it = inner.crbegin(); it != inner.crend(); ++it)
            band << *it;
    } else {
        const QPointF d = b.p - a.p;
        const double length = std::hypot(d.x(), d.y());
        if (!(length > 0))
            return;
        const QPointF n(-d.y() / length, d.x() / length);
        band << a.p + n * w0 << b.p + n * w1 << b.p - n * w1 << a.p - n * w0;
    }
    // All bands turn the same way, so that the winding rule joins where they overlap.
    double area = 0;
    for (qsizetype i = 0; i < band.size(); ++i) {
        const QPointF &p = band[i], &q = band[(i + 1) % band.size()];
        area += p.x() * q.y() - q.x() * p.y();
    }
    if (area < 0)
        std::reverse(band.begin(), band.end());
    path.addPolygon(band);
    path.closeSubpath();
}
} // namespace

void DrawPolyline(DrawingMapping &map, const std::vector<PolylineVertex> &vertices, bool closed, bool patternRunsOn,
                  bool filled)
{
    const std::size_t n = vertices.size();
    if (n == 0)
        return;
    if (n == 1 && !closed) {
        map.measurePoint(vertices[0].p);
        return;
    }
    const std::size_t segments = closed ? n : n - 1;
    const QTransform &t = map.transform();
    const double stretch = std::sqrt(std::max(t.m11() * t.m11() + t.m12() * t.m12(), t.m21() * t.m21() + t.m22() * t.m22()));
    const double pixelsPerUnit = map.scale() * stretch;
    // A band covers pixel centres only where it is a pixel wide or more: a segment narrower than that at
    // either end is also drawn along its middle, so that no part of the polyline goes missing.
    QPainterPath bands;
    bands.setFillRule(Qt::WindingFill);
    map.setPatternRunsOn(patternRunsOn);
    for (std::size_t i = 0; i < segments; ++i) {
        const PolylineVertex &a = vertices[i], &b = vertices[(i + 1) % n];
        const double narrowest = std::min(a.startWidth, a.endWidth) * pixelsPerUnit;
        const double widest = std::max(a.startWidth, a.endWidth) * pixelsPerUnit;
        if (widest >= 1)
            addBand(bands, a, b, pixelsPerUnit);
        if (!(narrowest >= 1))
            map.bulgeSegment(a.p, b.p, a.bulge);
    }
    map.setPatternRunsOn(false);
    if (filled) {
        map.fill(bands);
        return;
    }
    // The outlines of wide segments stay continuous, as fills do.
    if (bands.isEmpty())
        return;
    const std::vector<double> pattern = map.linePattern();
    map.setLinePattern({});
    for (const QPolygonF &band : bands.toSubpathPolygons())
        map.polyline(band.constData(), band.size());
    map.setLinePattern(pattern);
}
