#include "ellipse_dots.h"

#include "arc_tangent.h"
#include "circular_arc.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
// One solution of a sweep step: a point of the unturned ellipse (pixels), and
// the cosine and sine of its parameter.
struct Solution
{
    double x, y;
    double cosT, sinT;
};

// The point table, plotted row by row as the sweeps make the rows, in table
// order, so that nothing is held whatever the ellipse's size.
class PointTable
{
public:
    PointTable(Canvas &canvas, double top, const Ellipse &e, double theta, double startParameter, double endParameter,
               bool mirrored)
        : m_canvas(canvas), m_e(e), m_cos(std::cos(theta)), m_sin(std::sin(theta)),
          m_whole(ArcSweep(startParameter, endParameter) >= 2 * std::numbers::pi),
          m_mirrored(mirrored), m_top(top),
          m_startCos(std::cos(startParameter)), m_startSin(std::sin(startParameter)),
          m_endCos(std::cos(endParameter)), m_endSin(std::sin(endParameter)),
          m_wide(ArcSweep(startParameter, endParameter) > std::numbers::pi)
    {
        const double ra = RoundHalfEven(e.a), rb = RoundHalfEven(e.b);
        const double n = ((e.cy + rb) - (e.cy - rb)) + ((e.cx + ra) - (e.cx - ra));
        m_lastRow = RoundHalfEven(n * 3);
    }

    double cosTheta() const { return m_cos; }
    double sinTheta() const { return m_sin; }

    // Rows `row` and `row` + 1: the two solutions of one sweep step.
    void add(double row, const Solution &first, const Solution &second)
    {
        plot(row, first);
        plot(row + 1, second);
    }

private:
    void plot(double row, const Solution &p)
    {
        if (row > m_lastRow)
            return; // beyond the table's end
        // A solution that could not be computed, or whose whole number would not fit, is no point.
        constexpr double Lo = std::numeric_limits<qint32>::min(), Hi = std::numeric_limits<qint32>::max();
        const double x = RoundHalfEven(p.x), y = RoundHalfEven(p.y);
        if (!(x >= Lo && x <= Hi && y >= Lo && y <= Hi))
            return;
        // Seen from above, a mirrored ellipse's parameter runs clockwise.
        if (!m_whole && !onArc(p.cosT, m_mirrored ? -p.sinT : p.sinT))
            return;
        const double u = x - m_e.cx, v = y - m_e.cy;
        const double px = (u * m_cos + v * m_sin) + m_e.cx;
        const double py = (v * m_cos - u * m_sin) + m_e.cy;
        m_dots[m_count++] = QPointF(float(px * 15), float((m_top - py) * 15));
        if (m_count == Dots)
            flush();
    }

public:
    // Hands the dots gathered so far to the canvas: one call for many, as an ellipse has thousands.
    void flush()
    {
        m_canvas.plotPoints(m_dots, m_count);
        m_count = 0;
    }

private:
    static constexpr int Dots = 512;
    QPointF m_dots[Dots];
    int m_count = 0;

    // Whether the parameter whose cosine and sine are (c, t) lies on the way counter-clockwise
    // from the start parameter to the end one, told by the sides of the two end directions:
    // no angle needs computing for each dot.
    bool onArc(double c, double t) const
    {
        // The ends belong to the arc; the margin absorbs the rounding of cos(pi / 2) and the like.
        constexpr double Margin = 1e-9;
        const double fromStart = m_startCos * t - m_startSin * c; // > 0: counter-clockwise of the start
        const double toEnd = c * m_endSin - t * m_endCos;         // > 0: clockwise of the end
        if (m_wide) // the gap, less than half a turn, is what lies beyond the end and before the start
            return !(fromStart < -Margin && toEnd < -Margin);
        return fromStart >= -Margin && toEnd >= -Margin;
    }

    Canvas &m_canvas;
    const Ellipse &m_e;
    double m_cos, m_sin;   // of the turning angle
    bool m_whole;          // every parameter is in
    bool m_mirrored;
    double m_top; // the canvas height, pixels
    double m_startCos, m_startSin, m_endCos, m_endSin; // of the start and end parameters
    bool m_wide;                                       // the arc sweeps more than half a turn
    double m_lastRow;
};

// Where, relative to the centre and along the unturned axes (pixels), a dot
// can land on the canvas, or near enough for a wide dot to show on it: the
// canvas grown by its larger side all round, turned back by the turning angle.
struct Reach
{
    double uMin = std::numeric_limits<double>::infinity(), uMax = -uMin;
    double vMin = uMin, vMax = -uMin;
    double steps = 0; // enough steps to cross it
};

Reach canvasReach(const Canvas &canvas, double top, const Ellipse &e, double cosTheta, double sinTheta)
{
    const double w = canvas.width() / 15, h = canvas.height() / 15;
    const double grow = std::max(w, h);
    Reach r;
    for (const double px : {-grow, w + grow})
        for (const double py : {top - h - grow, top + grow}) {
            const double du = px - e.cx, dv = py - e.cy;
            const double u = du * cosTheta - dv * sinTheta, v = du * sinTheta + dv * cosTheta;
            r.uMin = std::min(r.uMin, u);
            r.uMax = std::max(r.uMax, u);
            r.vMin = std::min(r.vMin, v);
            r.vMax = std::max(r.vMax, v);
        }
    r.steps = 2 * (w + h + 4 * grow) + 4;
    return r;
}

// Steps from lo by whole pixels while not past hi, and returns how many there
// are; calls step(i, lo + i) only for the steps i whose variable lies within
// [from, to], as the others cannot reach the canvas, and for at most `cap` of
// them, which also ends a sweep whose variable is too large to move by 1.
template <typename Step>
double sweep(double lo, double hi, double from, double to, double cap, Step step)
{
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi))
        return 0;
    const double steps = std::floor(hi - lo) + 1;
    const double first = std::max(0.0, std::ceil(from - lo));
    const double count = std::min({steps - first, std::floor(to - lo) - first + 1, cap});
    for (double n = 0; n < count; ++n)
        step(first + n, lo + (first + n));
    return steps;
}

// The sine of an angle from its cosine, or the other way round; 0 where rounding took |c| past 1.
double partner(double c) { return std::sqrt(std::max(0.0, 1 - c * c)); }

} // namespace

void PlotEllipseDots(Canvas &canvas, double top, const Ellipse &e, double theta, double startParameter,
                     double endParameter, bool mirrored)
{
    const double ra = RoundHalfEven(e.a), rb = RoundHalfEven(e.b);
    PointTable table(canvas, top, e, theta, startParameter, endParameter, mirrored);
    // However large the ellipse, only what can reach the canvas is swept.
    // A row lies within a pixel of its sweep step.
    const Reach reach = canvasReach(canvas, top, e, table.cosTheta(), table.sinTheta());
    const double a2 = e.a * e.a, b2 = e.b * e.b;
    // Along y: D = a^2 (b^2 - (y - cy)^2), in the grouping that fixes its rounding.
    const double stepsAlongY =
        sweep(e.cy - rb, e.cy + rb, e.cy + reach.vMin - 1, e.cy + reach.vMax + 1, reach.steps, [&](double i, double y) {
            const double d = ((((2 * a2) * y) * e.cy - a2 * (e.cy * e.cy)) - a2 * (y * y)) + a2 * b2;
            const double sinT = (y - e.cy) / e.b;
            table.add(2 * i, {(e.b * e.cx + std::sqrt(d)) / e.b, y, partner(sinT), sinT},
                      {(e.b * e.cx - std::sqrt(d)) / e.b, y, -partner(sinT), sinT});
        });
    // Along x: E = b^2 (a^2 - (x - cx)^2); its rows follow those of the y sweep.
    sweep(e.cx - ra, e.cx + ra, e.cx + reach.uMin - 1, e.cx + reach.uMax + 1, reach.steps, [&](double i, double x) {
        const double d = ((-b2 * (x * x) + ((2 * b2) * x) * e.cx) - b2 * (e.cx * e.cx)) + a2 * b2;
        const double cosT = (x - e.cx) / e.a;
        table.add(2 * (stepsAlongY + i), {x, (e.a * e.cy + std::sqrt(d)) / e.a, cosT, partner(cosT)},
                  {x, (e.a * e.cy - std::sqrt(d)) / e.a, cosT, -partner(cosT)});
    });
    table.flush();
}
