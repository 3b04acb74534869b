#pragma once

#include "canvas.h"

#include <QByteArray>
#include <QHash>
#include <QPainterPath>
#include <QSet>

// A canvas that draws on another and, while an entity it was asked for is
// drawn, also keeps that entity's outline (twips, the canvas's coordinates):
// the boundaries that layouts clip viewports to.
class OutlineCapture final : public Canvas
{
public:
    /// Draws on `inner` (not owned), keeping the outlines of the entities whose handles (upper case) are `wanted`.
    OutlineCapture(Canvas &inner, QSet<QByteArray> wanted) : m_inner(inner), m_wanted(std::move(wanted)) {}

    /// The entity being drawn from now on, by its handle; empty for one without.
    void beginEntity(const QByteArray &handle) { m_current = m_wanted.contains(handle) ? handle : QByteArray(); }
    /// The outline kept for `handle`, odd-even; empty when none was drawn.
    QPainterPath outline(const QByteArray &handle) const { return m_outlines.value(handle); }
    /// True when some entity's outline is wanted.
    bool wantsAny() const { return !m_wanted.isEmpty(); }

    void clear() override { m_inner.clear(); }
    void setBackColor(Rgb color) override { m_inner.setBackColor(color); }
    void setForeColor(Rgb color) override { m_inner.setForeColor(color); }
    void setDrawWidth(int pixels) override { m_inner.setDrawWidth(pixels); }
    void setLineWeight(int pixels) override { m_inner.setLineWeight(pixels); }
    float width() const override { return m_inner.width(); }
    float height() const override { return m_inner.height(); }
    void setWidth(float twips) override { m_inner.setWidth(twips); }
    void setHeight(float twips) override { m_inner.setHeight(twips); }
    void plotPoint(float x, float y) override { m_inner.plotPoint(x, y); }
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawCircle(float x, float y, float r) override;
    void drawArc(float x, float y, float r, float start, float end) override;
    void drawPolyline(const QPointF *points, qsizetype count) override;
    void fillPath(const QPainterPath &path) override;
    QImage image() const override { return m_inner.image(); }
    void setResolution(int dotsPerMetre) override { m_inner.setResolution(dotsPerMetre); }
    CanvasLimit sizeLimit() const override { return m_inner.sizeLimit(); }

private:
    QPainterPath *kept();

    Canvas &m_inner;
    QSet<QByteArray> m_wanted;
    QByteArray m_current;
    QHash<QByteArray, QPainterPath> m_outlines;
};
