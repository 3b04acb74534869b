#pragma once

#include "forwarding_canvas.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

#include <vector>

// A canvas that hands another only what lies within a clip (twips, the
// canvas's own coordinates): a layout's viewport window. What lies wholly
// outside is dropped before any work, what lies wholly inside goes on as it
// came, and what crosses the edge goes on cut: segments and polylines cut at
// the edge, circles and arcs as polylines within a quarter pixel, fills
// intersected. What a pen wider than a pixel draws near the edge goes on as
// the outline of its stroke, intersected, so that no part of its width
// reaches past the edge.
class ClippingCanvas final : public ForwardingCanvas
{
public:
    /// Clips what is drawn on `inner` (not owned) to `rect`.
    ClippingCanvas(Canvas &inner, const QRectF &rect);
    /// Clips to the area `outline` encloses, odd-even: a boundary of any shape.
    ClippingCanvas(Canvas &inner, const QPainterPath &outline);

    void setDrawWidth(int pixels) override
    {
        m_drawWidth = pixels;
        ForwardingCanvas::setDrawWidth(pixels);
    }
    void setLineWeight(int pixels) override
    {
        m_lineWeight = pixels;
        ForwardingCanvas::setLineWeight(pixels);
    }
    void plotPoint(float x, float y) override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawCircle(float x, float y, float r) override;
    void drawArc(float x, float y, float r, float start, float end) override;
    void drawPolyline(const QPointF *points, qsizetype count) override;
    void fillPath(const QPainterPath &path) override;

private:
    enum class Overlap { Outside, Inside, Crossing };
    Overlap overlap(const QRectF &box) const;
    // overlap() of what a stroke over `box` covers: grown by half the pen's width.
    Overlap strokeOverlap(const QRectF &box) const;
    // Half the width of the pen, twips; 0 for a one-pixel pen.
    double halfPen() const;
    // A wide pen's stroke along the points (twips), as the outline it covers, filled within the clip.
    void fillStroke(const QPointF *points, qsizetype count);
    bool inside(QPointF p) const;
    // The parameters (0 to 1) along a to b of the pieces within the clip, as pairs.
    void cut(QPointF a, QPointF b, std::vector<double> &pieces) const;
    void drawArcCut(double x, double y, double r, double start, double sweep);

    QRectF m_bounds;           // the clip's box; the whole clip when m_rectangle
    bool m_rectangle = true;
    QPainterPath m_outline;    // odd-even, when not a rectangle
    std::vector<QLineF> m_edges; // its edges, when not a rectangle
    std::vector<double> m_pieces; // reused buffers
    std::vector<QPointF> m_run;
    int m_drawWidth = 1;  // as the inner canvas was last given them
    int m_lineWeight = 0;
};
