/*
 * Each drawing call goes to the inner canvas first and then, while beginEntity has named a wanted
 * handle, is added to that entity's path as well. Lines, arcs and polylines continue the current
 * subpath when they start where it ended, so a boundary drawn piece by piece closes up; circles
 * and fills are added as shapes of their own.
 */
#include "outline_capture.h"

#include <cmath>

QPainterPath *OutlineCapture::kept()
{
    if (m_current.isEmpty())
        return nullptr;
    // operator[] makes an empty path on first use; odd-even lets nested shapes cut holes.
    QPainterPath &path = m_outlines[m_current];
    path.setFillRule(Qt::OddEvenFill);
    return &path;
}

void OutlineCapture::drawLine(float x1, float y1, float x2, float y2)
{
    m_inner.drawLine(x1, y1, x2, y2);
    if (QPainterPath *path = kept()) {
        // A boundary drawn a segment at a time joins up where the segments meet.
        if (path->elementCount() == 0 || path->currentPosition() != QPointF(x1, y1))
            path->moveTo(x1, y1);
        path->lineTo(x2, y2);
    }
}

void OutlineCapture::drawCircle(float x, float y, float r)
{
    m_inner.drawCircle(x, y, r);
    if (QPainterPath *path = kept())
        path->addEllipse(QPointF(x, y), r, r);
}

void OutlineCapture::drawArc(float x, float y, float r, float start, float end)
{
    m_inner.drawArc(x, y, r, start, end);
    if (QPainterPath *path = kept()) {
        double sweep = double(end) - double(start);
        // A backward span wraps: start 3π/2, end π/2 gives −π, then π.
        if (sweep < 0)
            sweep += 2 * M_PI;
        const QRectF box(x - r, y - r, 2 * double(r), 2 * double(r));
        // Minus sine puts the start where arcTo begins, since y points down there.
        const QPointF from(x + r * std::cos(start), y - r * std::sin(start));
        if (path->elementCount() == 0 || path->currentPosition() != from)
            path->moveTo(from);
        path->arcTo(box, double(start) * 180 / M_PI, sweep * 180 / M_PI);
    }
}

void OutlineCapture::drawPolyline(const QPointF *points, qsizetype count)
{
    m_inner.drawPolyline(points, count);
    if (QPainterPath *path = kept(); path && count > 0) {
        if (path->elementCount() == 0 || path->currentPosition() != points[0])
            path->moveTo(points[0]);
        for (qsizetype i = 1; i < count; ++i)
            path->lineTo(points[i]);
    }
}

void OutlineCapture::fillPath(const QPainterPath &fill)
{
    m_inner.fillPath(fill);
    if (QPainterPath *path = kept())
        path->addPath(fill);
}
