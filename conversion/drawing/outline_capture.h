#pragma once

#include "forwarding_canvas.h"

#include <QByteArray>
#include <QHash>
#include <QPainterPath>
#include <QSet>

// A canvas that draws on another and, while an entity it was asked for is
// drawn, also keeps that entity's outline (twips, the canvas's coordinates):
// the boundaries that layouts clip viewports to.
class OutlineCapture final : public ForwardingCanvas
{
public:
    /// Draws on `inner` (not owned), keeping the outlines of the entities whose handles (upper case) are `wanted`.
    OutlineCapture(Canvas &inner, QSet<QByteArray> wanted) : ForwardingCanvas(inner), m_wanted(std::move(wanted)) {}

    /// The entity being drawn from now on, by its handle; empty for one without.
    void beginEntity(const QByteArray &handle) { m_current = m_wanted.contains(handle) ? handle : QByteArray(); }
    /// The outline kept for `handle`, odd-even; empty when none was drawn.
    QPainterPath outline(const QByteArray &handle) const { return m_outlines.value(handle); }
    /// True when some entity's outline is wanted.
    bool wantsAny() const { return !m_wanted.isEmpty(); }

    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawCircle(float x, float y, float r) override;
    void drawArc(float x, float y, float r, float start, float end) override;
    void drawPolyline(const QPointF *points, qsizetype count) override;
    void fillPath(const QPainterPath &path) override;

private:
    QPainterPath *kept();

    QSet<QByteArray> m_wanted;
    QByteArray m_current;
    QHash<QByteArray, QPainterPath> m_outlines;
};
