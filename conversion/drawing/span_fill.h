#pragma once

#include <QPainterPath>
#include <QTransform>

#include <vector>

// A row of pixels to be filled: [x0, x1] in row y, both ends included.
struct PixelSpan
{
    int y, x0, x1;
};

// Cuts filled outlines into rows of pixels: a pixel is inside when its
// centre is, by the outline's fill rule. Keeps its buffers from one outline
// to the next, as text fills many small ones; tall outlines are cut in bands
// of rows, so that memory stays in proportion to the edges.
class SpanFiller
{
public:
    /// The spans of the pixels whose centres lie inside `path` once `toPixels` (an affine map) has mapped
    /// it, within a surface of `width` x `height` pixels, appended to `spans`, row by row. Curves are
    /// flattened to within a fifth of a pixel; every subpath counts as closed. Never fails: a path with a
    /// point that is no finite number gives nothing.
    void fill(const QPainterPath &path, const QTransform &toPixels, int width, int height,
              std::vector<PixelSpan> &spans);

private:
    // An edge that crosses at least one row centre.
    struct Edge
    {
        double x0, y0, x1, y1; // from its upper end to its lower end, pixels
        int row0, row1;        // the rows whose centres it crosses: [row0, row1), counted from m_firstRow
        int winding;           // +1 where the outline runs down the picture, -1 up
    };
    struct Crossing
    {
        double x;
        int winding;
    };
    void lineTo(QPointF p);
    void cubicTo(QPointF c1, QPointF c2, QPointF end);
    void closeSubpath();
    // The spans of rows [band0, band1) from the edges that cross them.
    void fillBand(int band0, int band1, const std::vector<const Edge *> &edges, bool evenOdd, int width,
                  std::vector<PixelSpan> &spans);

    int m_firstRow = 0, m_rows = 0;      // the rows the outline may cross, within the surface
    QPointF m_start, m_last;              // the subpath's first point and the pen
    std::vector<QPointF> m_mapped;        // the path's elements, mapped
    std::vector<Edge> m_edges;
    std::vector<const Edge *> m_active;   // the edges that cross the band being filled
    std::vector<quint32> m_rowStart;      // per row of the band: its first crossing in m_crossings
    std::vector<Crossing> m_crossings;    // grouped by row
};
