#pragma once

#include "canvas.h"

// A canvas that hands every call on to another (not owned): the base of canvases that stand in front of
// one and change only some of what is drawn, such as a viewport's clip.
class ForwardingCanvas : public Canvas
{
public:
    explicit ForwardingCanvas(Canvas &inner) : m_inner(inner) {}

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
    void drawLine(float x1, float y1, float x2, float y2) override { m_inner.drawLine(x1, y1, x2, y2); }
    void drawCircle(float x, float y, float r) override { m_inner.drawCircle(x, y, r); }
    void drawArc(float x, float y, float r, float start, float end) override { m_inner.drawArc(x, y, r, start, end); }
    void drawPolyline(const QPointF *points, qsizetype count) override { m_inner.drawPolyline(points, count); }
    void fillPath(const QPainterPath &path) override { m_inner.fillPath(path); }
    QImage image() const override { return m_inner.image(); }
    void setResolution(int dotsPerMetre) override { m_inner.setResolution(dotsPerMetre); }
    CanvasLimit sizeLimit() const override { return m_inner.sizeLimit(); }

protected:
    Canvas &m_inner;
};
