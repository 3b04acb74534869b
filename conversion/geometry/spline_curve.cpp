#include "spline_curve.h"

#include "fit_interpolation.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// The work that one flattening may do, counted in combinations of two weighted points: some 40 ms at
// most, so that a damaged spline, or one of degree 30, costs no more than a large sound one. A sound
// cubic needs a few dozen a point.
constexpr double WorkBudget = double(1 << 24);
// Halvings of one span: far below any pixel for any span that fits in a double.
constexpr int MaxDepth = 40;

// A control point times its weight, and the weight: the form in which a rational curve is evaluated.
struct Weighted
{
    double x = 0;
    double y = 0;
    double w = 1;

    QPointF point() const { return {x / w, y / w}; }
};

Weighted between(const Weighted &a, const Weighted &b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.w + (b.w - a.w) * t};
}

// The curve in the form it is evaluated in.
struct Nurbs
{
    int degree = 0;
    std::vector<double> knots;
    std::vector<Weighted> points;
};

// A knot vector written for one period (one knot more than control points), as periodic curves may be,
// made into the usual form: the first `degree` control points repeat at the end and the knots run on by
// the period on both sides. False when the knots span no period.
bool wrapPeriodic(Nurbs &curve, const std::vector<double> &period)
{
    const std::size_t n = curve.points.size(), p = std::size_t(curve.degree);
    const double length = period.back() - period.front();
    if (!(length > 0))
        return false;
    for (std::size_t i = 0; i < p; ++i)
        curve.points.push_back(curve.points[i]);
    curve.knots.resize(n + 2 * p + 1);
    for (std::size_t j = 0; j < curve.knots.size(); ++j) {
        const std::ptrdiff_t i = std::ptrdiff_t(j) - std::ptrdiff_t(p); // index into the period
        curve.knots[j] = i < 0 ? period[std::size_t(i + std::ptrdiff_t(n))] - length
                         : std::size_t(i) > n ? period[std::size_t(i) - n] + length
                                              : period[std::size_t(i)];
    }
    return true;
}

// The curve of the control points, or none when they make no curve.
std::optional<Nurbs> makeNurbs(const SplineCurve &spline)
{
    const int p = spline.degree;
    const std::size_t n = spline.controlPoints.size();
    if (p < 1 || p > MaxSplineDegree || n < std::size_t(p) + 1)
        return std::nullopt;
    if (!spline.weights.empty() && spline.weights.size() != n)
        return std::nullopt;
    Nurbs curve;
    curve.degree = p;
    curve.points.reserve(n + std::size_t(p));
    for (std::size_t i = 0; i < n; ++i) {
        const double w = spline.weights.empty() ? 1 : spline.weights[i];
        const QPointF &c = spline.controlPoints[i];
        if (!(w > 0) || !std::isfinite(w) || !std::isfinite(c.x()) || !std::isfinite(c.y()))
            return std::nullopt;
        curve.points.push_back({c.x() * w, c.y() * w, w});
    }
    const std::size_t up = std::size_t(p);
    if (spline.knots.empty()) { // none written: clamped and uniform
        curve.knots.resize(n + up + 1);
        for (std::size_t j = 0; j < curve.knots.size(); ++j)
            curve.knots[j] = double(std::clamp(j, up, n) - up);
    } else if (spline.knots.size() == n + up + 1) {
        curve.knots = spline.knots;
    } else if ((spline.periodic || spline.closed) && spline.knots.size() == n + 1) {
        if (!wrapPeriodic(curve, spline.knots))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    for (std::size_t j = 0; j < curve.knots.size(); ++j)
        if (!std::isfinite(curve.knots[j]) || (j > 0 && curve.knots[j] < curve.knots[j - 1]))
            return std::nullopt;
    if (!(curve.knots[up] < curve.knots[curve.points.size()]))
        return std::nullopt; // an empty domain
    return curve;
}

// Turns a curve into a polyline within a point cap and a work budget. Each span is taken out as a Bezier
// curve and halved until its control polygon lies within the tolerance of its chord: the curve lies in
// the hull of that polygon, so the chord then strays no further from it.
class Flattener
{
public:
    Flattener(const Nurbs &curve, double tolerance, std::size_t maxPoints)
        : m_curve(curve), m_p(std::size_t(curve.degree)), m_tolerance2(tolerance * tolerance),
          m_maxPoints(std::max<std::size_t>(maxPoints, 2))
    {
        const double points = double(m_p + 1);
        m_spanCost = points * points * points / 6 + points;
        m_halvingCost = points * points / 2 + points;
        m_evaluationCost = points * points / 2;
        for (std::size_t k = m_p; k + 1 < curve.points.size() + 1; ++k)
            if (curve.knots[k] < curve.knots[k + 1])
                m_spans.push_back(k);
    }

    std::vector<QPointF> run()
    {
        const double spans = double(m_spans.size());
        if (spans + 1 <= double(m_maxPoints) && spans * m_spanCost <= WorkBudget)
            subdivide();
        else
            sample();
        return std::move(m_out);
    }

private:
    // One de Boor step r (1 to p) at parameter x on the points of span k, held in d[0..p].
    void deBoorStep(std::size_t k, std::size_t r, double x, Weighted *d) const
    {
        const double *t = m_curve.knots.data() + (k + 1 - m_p); // t[0..2p-1]: the knots around the span
        for (std::size_t j = m_p; j >= r; --j) {
            const double alpha = (x - t[j - 1]) / (t[j + m_p - r] - t[j - 1]);
            d[j] = between(d[j - 1], d[j], alpha);
        }
    }

    // The curve's point at x, which lies in span k.
    Weighted evaluate(std::size_t k, double x)
    {
        m_work.assign(m_curve.points.begin() + std::ptrdiff_t(k - m_p), m_curve.points.begin() + std::ptrdiff_t(k + 1));
        for (std::size_t r = 1; r <= m_p; ++r)
            deBoorStep(k, r, x, m_work.data());
        return m_work[m_p];
    }

    // Span k as a Bezier curve, appended to the stack: its point j is the blossom at the span's start
    // taken p - j times and its end j times, computed by de Boor steps.
    void pushBezier(std::size_t k)
    {
        const double a = m_curve.knots[k], b = m_curve.knots[k + 1];
        m_work.assign(m_curve.points.begin() + std::ptrdiff_t(k - m_p), m_curve.points.begin() + std::ptrdiff_t(k + 1));
        const std::size_t base = m_stack.size();
        m_stack.resize(base + m_p + 1);
        for (std::size_t r = 0; r <= m_p; ++r) {
            if (r > 0)
                deBoorStep(k, r, a, m_work.data());
            m_scratch = m_work;
            for (std::size_t s = r + 1; s <= m_p; ++s)
                deBoorStep(k, s, b, m_scratch.data());
            m_stack[base + m_p - r] = m_scratch[m_p];
        }
        m_depth.push_back(0);
    }

    // Whether the Bezier control polygon at `b` lies within the tolerance of its chord.
    bool flat(const Weighted *b) const
    {
        const QPointF a = b[0].point(), z = b[m_p].point();
        const double dx = z.x() - a.x(), dy = z.y() - a.y();
        const double length2 = dx * dx + dy * dy;
        for (std::size_t j = 1; j < m_p; ++j) {
            const QPointF q = b[j].point();
            double ex = q.x() - a.x(), ey = q.y() - a.y();
            if (length2 > 0) {
                const double s = std::clamp((ex * dx + ey * dy) / length2, 0.0, 1.0);
                ex -= s * dx;
                ey -= s * dy;
            }
            if (!(ex * ex + ey * ey <= m_tolerance2))
                return false;
        }
        return true;
    }

    // Halves the Bezier curve on top of the stack by de Casteljau: the second half replaces it, the
    // first half goes on top.
    void halveTop()
    {
        const std::size_t top = m_stack.size() - (m_p + 1);
        m_scratch.assign(m_stack.begin() + std::ptrdiff_t(top), m_stack.end());
        m_work.resize(m_p + 1);
        m_work[0] = m_scratch[0];
        for (std::size_t r = 1; r <= m_p; ++r) {
            for (std::size_t j = 0; j + r <= m_p; ++j)
                m_scratch[j] = between(m_scratch[j], m_scratch[j + 1], 0.5);
            m_work[r] = m_scratch[0];
            m_stack[top + m_p - r] = m_scratch[m_p - r];
        }
        m_stack.insert(m_stack.end(), m_work.begin(), m_work.end());
        const int depth = ++m_depth.back();
        m_depth.push_back(depth);
    }

    void subdivide()
    {
        double work = double(m_spans.size()) * m_spanCost;
        for (std::size_t i = 0; i < m_spans.size(); ++i) {
            pushBezier(m_spans[i]);
            if (i == 0)
                m_out.push_back(m_stack.front().point());
            const std::size_t spansLeft = m_spans.size() - i - 1;
            while (!m_depth.empty()) {
                const Weighted *top = m_stack.data() + (m_stack.size() - (m_p + 1));
                // Every piece on the stack and every span to come gives a point at least.
                const bool halve = m_depth.back() < MaxDepth &&
                                   m_out.size() + m_depth.size() + spansLeft + 1 <= m_maxPoints &&
                                   work + m_halvingCost <= WorkBudget && !flat(top);
                if (halve) {
                    halveTop();
                    work += m_halvingCost;
                } else {
                    m_out.push_back(top[m_p].point());
                    m_stack.resize(m_stack.size() - (m_p + 1));
                    m_depth.pop_back();
                }
            }
        }
    }

    // Too many spans to take out one by one: the curve's points at evenly chosen span ends.
    void sample()
    {
        const double affordable = std::max(2.0, WorkBudget / m_evaluationCost);
        const std::size_t count = std::size_t(std::min(double(m_maxPoints), affordable)); // points, end included
        const std::size_t step = (m_spans.size() + count - 2) / (count - 1);
        for (std::size_t i = 0; i < m_spans.size(); i += step)
            m_out.push_back(evaluate(m_spans[i], m_curve.knots[m_spans[i]]).point());
        const std::size_t last = m_spans.back();
        m_out.push_back(evaluate(last, m_curve.knots[last + 1]).point());
    }

    const Nurbs &m_curve;
    std::size_t m_p;
    double m_tolerance2;
    std::size_t m_maxPoints;
    double m_spanCost = 0;
    double m_halvingCost = 0;
    double m_evaluationCost = 0;
    std::vector<std::size_t> m_spans; // indices k of the knots that start a span of the domain
    std::vector<Weighted> m_stack;    // Bezier curves still to flatten, p + 1 points each
    std::vector<int> m_depth;         // their halvings
    std::vector<Weighted> m_work, m_scratch;
    std::vector<QPointF> m_out;
};
} // namespace

std::vector<QPointF> FlattenSpline(const SplineCurve &curve, double tolerance, std::size_t maxPoints)
{
    const bool interpolated = curve.controlPoints.empty();
    const std::optional<Nurbs> nurbs = makeNurbs(interpolated ? InterpolateFitPoints(curve) : curve);
    if (!nurbs)
        return {};
    // The interpolation closes a closed curve itself; control points may leave the last step to a chord.
    const std::size_t closing = curve.closed && !interpolated ? 1 : 0;
    const std::size_t cap = std::max<std::size_t>(maxPoints, 2 + closing) - closing;
    std::vector<QPointF> points = Flattener(*nurbs, std::isfinite(tolerance) ? std::max(tolerance, 0.0) : 0.0, cap).run();
    const bool closeIt = closing == 1;
    if (closeIt && points.front() != points.back())
        points.push_back(points.front());
    return points;
}
