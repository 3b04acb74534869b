#include "fit_interpolation.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
bool finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// The direction of `v` as a unit vector; none for a missing or zero one.
std::optional<QPointF> unitDirection(const std::optional<QPointF> &v)
{
    if (!v || !finite(*v))
        return std::nullopt;
    const double length = std::hypot(v->x(), v->y());
    if (!(length > 0) || !std::isfinite(length))
        return std::nullopt;
    return *v / length;
}

// A banded system solved by elimination without pivoting, which B-spline collocation matrices allow (they
// are totally positive). Row r holds columns r - width to r + width.
class BandSystem
{
public:
    BandSystem(std::size_t size, int width)
        : m_size(size), m_width(width), m_a(size * std::size_t(2 * width + 1), 0.0), m_rhs(size)
    {
    }

    // False when (row, column) lies outside the band.
    bool set(std::size_t row, std::size_t column, double value)
    {
        const std::ptrdiff_t offset = std::ptrdiff_t(column) - std::ptrdiff_t(row);
        if (offset < -m_width || offset > m_width)
            return false;
        at(row, column) = value;
        return true;
    }
    QPointF &rhs(std::size_t row) { return m_rhs[row]; }

    // The solution, or none when a pivot vanishes.
    std::optional<std::vector<QPointF>> solve()
    {
        const std::size_t w = std::size_t(m_width);
        for (std::size_t i = 0; i < m_size; ++i) {
            const double pivot = at(i, i);
            if (!(std::abs(pivot) > 1e-12) || !std::isfinite(pivot))
                return std::nullopt;
            for (std::size_t r = i + 1; r < std::min(m_size, i + w + 1); ++r) {
                const double factor = at(r, i) / pivot;
                if (factor == 0)
                    continue;
                for (std::size_t c = i; c < std::min(m_size, i + w + 1); ++c)
                    at(r, c) -= factor * at(i, c);
                m_rhs[r] -= factor * m_rhs[i];
            }
        }
        std::vector<QPointF> x(m_size);
        for (std::size_t i = m_size; i-- > 0;) {
            QPointF sum = m_rhs[i];
            for (std::size_t c = i + 1; c < std::min(m_size, i + w + 1); ++c)
                sum -= at(i, c) * x[c];
            x[i] = sum / at(i, i);
        }
        return x;
    }

private:
    double &at(std::size_t row, std::size_t column)
    {
        return m_a[row * std::size_t(2 * m_width + 1) + std::size_t(std::ptrdiff_t(column) - std::ptrdiff_t(row) + m_width)];
    }

    std::size_t m_size;
    int m_width;
    std::vector<double> m_a;
    std::vector<QPointF> m_rhs;
};

// The p + 1 basis functions of degree p that do not vanish at u in span s (knots[s] <= u < knots[s + 1]).
void basisFunctions(const std::vector<double> &knots, std::size_t s, double u, int p, std::vector<double> &values)
{
    std::vector<double> left(std::size_t(p) + 1), right(std::size_t(p) + 1);
    values.assign(std::size_t(p) + 1, 0.0);
    values[0] = 1;
    for (int j = 1; j <= p; ++j) {
        left[std::size_t(j)] = u - knots[s + 1 - std::size_t(j)];
        right[std::size_t(j)] = knots[s + std::size_t(j)] - u;
        double saved = 0;
        for (int r = 0; r < j; ++r) {
            const double temp = values[std::size_t(r)] / (right[std::size_t(r) + 1] + left[std::size_t(j - r)]);
            values[std::size_t(r)] = saved + right[std::size_t(r) + 1] * temp;
            saved = left[std::size_t(j - r)] * temp;
        }
        values[std::size_t(j)] = saved;
    }
}

// The degree-1 curve through the points: the fallback where no cubic can be had.
SplineCurve polylineThrough(std::vector<QPointF> points)
{
    SplineCurve line;
    line.degree = 1;
    line.controlPoints = std::move(points);
    return line;
}
} // namespace

QPointF EstimatedEndTangent(QPointF first, QPointF second, std::optional<QPointF> third)
{
    const QPointF chord = second - first;
    if (!third)
        return chord;
    // The five-point estimate at point k blends the chords c(k) and c(k + 1) by the areas |c(k - 1) x c(k)|
    // and |c(k + 1) x c(k + 2)|. At the first point the chords c(0) and c(-1) are extrapolated
    // linearly from c(1) and c(2), which makes both areas |c(1) x c(2)|: the blend is an even one,
    // (c(0) + c(1)) / 2 with c(0) = 2 c(1) - c(2). Collinear points (both areas 0) blend evenly too.
    const QPointF tangent = (3 * chord - (*third - second)) / 2;
    return tangent.isNull() ? chord : tangent;
}

SplineCurve InterpolateFitPoints(const SplineCurve &fitted)
{
    std::vector<QPointF> q;
    for (const QPointF &point : fitted.fitPoints)
        if (finite(point) && (q.empty() || point != q.back()))
            q.push_back(point);
    if (q.size() < 2)
        return {};
    std::optional<QPointF> startTangent = unitDirection(fitted.startTangent);
    std::optional<QPointF> endTangent = unitDirection(fitted.endTangent);
    if (fitted.closed && q.size() > 2) {
        if (q.front() != q.back())
            q.push_back(q.front());
        if (!startTangent && !endTangent) // the same tangent on both sides of the joint
            startTangent = endTangent = unitDirection(q[1] - q[q.size() - 2]);
    }
    if (q.size() > MaxSplinePoints) // flattening could not follow a cubic through so many anyway
        return polylineThrough(std::move(q));
    // CAD programs give every such curve both end tangents, estimating those the file leaves out.
    if (!startTangent)
        startTangent = unitDirection(EstimatedEndTangent(q[0], q[1], q.size() > 2 ? q[2] : std::optional<QPointF>()));
    if (!endTangent) {
        const std::size_t n = q.size() - 1;
        endTangent = unitDirection(-EstimatedEndTangent(q[n], q[n - 1], n > 1 ? q[n - 2] : std::optional<QPointF>()));
    }
    if (!startTangent || !endTangent)
        return polylineThrough(std::move(q));

    // Chord-length parameters in [0, 1].
    const std::size_t n = q.size() - 1;
    std::vector<double> parameter(n + 1, 0.0);
    double total = 0;
    for (std::size_t k = 1; k <= n; ++k)
        parameter[k] = total += std::hypot(q[k].x() - q[k - 1].x(), q[k].y() - q[k - 1].y());
    if (!(total > 0) || !std::isfinite(total))
        return polylineThrough(std::move(q));
    for (double &u : parameter)
        u /= total;
    parameter[n] = 1;

    // A cubic with one control point per fit point and one more for each end tangent, on clamped
    // "natural" knots: the inner parameters themselves.
    constexpr int p = 3;
    const std::size_t last = n + 2; // index of the last control point
    std::vector<double> knots(last + p + 2, 0.0);
    std::fill(knots.begin() + std::ptrdiff_t(last + 1), knots.end(), 1.0);
    std::copy(parameter.begin() + 1, parameter.end() - 1, knots.begin() + p + 1);

    std::vector<QPointF> control(last + 1);
    control.front() = q.front();
    control.back() = q.back();
    // A derivative of length `total` at an end: the parameter runs over [0, 1] along about that much curve.
    control[1] = q.front() + *startTangent * (total * knots[p + 1] / p);
    control[last - 1] = q.back() - *endTangent * (total * (1 - knots[last]) / p);

    // The inner fit points give the inner control points, 2 to last - 2.
    constexpr std::size_t firstUnknown = 2;
    if (n > 1) {
        BandSystem system(n - 1, p);
        std::vector<double> basis;
        std::size_t span = p;
        for (std::size_t k = 1; k < n; ++k) {
            const double u = parameter[k];
            while (span < last && knots[span + 1] <= u)
                ++span;
            basisFunctions(knots, span, u, p, basis);
            const std::size_t row = k - 1;
            system.rhs(row) = q[k];
            for (std::size_t i = 0; i <= p; ++i) {
                const std::size_t j = span - p + i;
                if (j < firstUnknown || j > last - firstUnknown)
                    system.rhs(row) -= basis[i] * control[j];
                else if (!system.set(row, j - firstUnknown, basis[i]))
                    return polylineThrough(std::move(q));
            }
        }
        const std::optional<std::vector<QPointF>> solution = system.solve();
        if (!solution)
            return polylineThrough(std::move(q));
        std::copy(solution->begin(), solution->end(), control.begin() + std::ptrdiff_t(firstUnknown));
    }

    SplineCurve curve;
    curve.degree = p;
    curve.knots = std::move(knots);
    curve.controlPoints = std::move(control);
    return curve;
}
