#include "hatch_pattern.h"

#include "hatch_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {
// Where a pattern line crosses a loop: the line's number, and how far along it from its origin.
struct Crossing
{
    std::int64_t line;
    double t;

    bool operator<(const Crossing &other) const { return line != other.line ? line < other.line : t < other.t; }
};

// Line numbers beyond this no longer count one by one in a double.
constexpr double LargestLine = 4503599627370496.0; // 2^52

// Cuts the families of a pattern one after another. Each family is numbered
// by its lines; every loop edge is crossed by a run of them, found from its
// ends without looking at any other line, so the work grows with the edges
// and the crossings, not with their product. The crossings of each line,
// sorted along it, pair off into the stretches inside the region.
class PatternCutter
{
public:
    PatternCutter(const std::vector<QPolygonF> &loops, const QRectF &clip, std::size_t maxSegments)
        : m_loops(loops), m_clip(clip.normalized()), m_max(maxSegments)
    {
        double left = std::numeric_limits<double>::infinity(), top = left, right = -left, bottom = -left;
        for (const QPolygonF &loop : loops)
            for (const QPointF &p : loop) {
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
            }
        if (left <= right && top <= bottom)
            m_area = QRectF(QPointF(left, top), QPointF(right, bottom)).intersected(m_clip);
    }

    // Adds the family's pieces; false when it is too dense.
    bool cut(const HatchPatternLine &family)
    {
        if (m_area.isEmpty())
            return true;
        const double angle = family.angle * (std::numbers::pi / 180);
        m_direction = QPointF(std::cos(angle), std::sin(angle));
        m_normal = QPointF(-m_direction.y(), m_direction.x());
        m_spacing = QPointF::dotProduct(family.offset, m_normal);
        if (m_spacing < 0) {
            m_normal = -m_normal;
            m_spacing = -m_spacing;
        }
        if (!(m_spacing > 0) || !std::isfinite(m_spacing))
            return false; // every line on the first: as dense as lines get
        m_base = QPointF::dotProduct(family.base, m_normal);

        double low = std::numeric_limits<double>::infinity(), high = -low;
        for (const QPointF &corner : {m_area.topLeft(), m_area.topRight(), m_area.bottomLeft(), m_area.bottomRight()}) {
            low = std::min(low, number(corner));
            high = std::max(high, number(corner));
        }
        if (!(high - low <= double(m_max)) || !(std::abs(low) < LargestLine && std::abs(high) < LargestLine))
            return false;
        m_first = std::ceil(low);
        m_last = std::floor(high);
        if (m_first > m_last)
            return true;
        m_lines += m_last - m_first + 1;
        if (m_lines > double(m_max))
            return false;
        return findCrossings(family) && cutStretches(family);
    }

    std::vector<QLineF> take() { return std::move(m_out); }

private:
    // The number of the line through p, a fraction between lines.
    double number(QPointF p) const { return (QPointF::dotProduct(p, m_normal) - m_base) / m_spacing; }

    // The lines, within those that cross the area, that cross the edge from a to c (numbers qa, qc): those
    // from its lower end up to but not including its upper, so that a line through a vertex crosses the
    // loop there once or not at all, as the two edges at the vertex say.
    std::pair<double, double> crossedBy(double qa, double qc) const
    {
        return {std::max(std::ceil(std::min(qa, qc)), m_first), std::min(std::ceil(std::max(qa, qc)) - 1, m_last)};
    }

    template <typename Visit>
    void forEachEdge(Visit visit) const
    {
        for (const QPolygonF &loop : m_loops)
            for (qsizetype j = 0; j < loop.size(); ++j)
                visit(loop[j], loop[(j + 1) % loop.size()]);
    }

    bool findCrossings(const HatchPatternLine &family)
    {
        double count = 0;
        forEachEdge([&](QPointF a, QPointF c) {
            const auto [from, to] = crossedBy(number(a), number(c));
            count += std::max(0.0, to - from + 1);
        });
        if (count > 2 * double(m_max))
            return false;
        m_crossings.clear();
        m_crossings.reserve(std::size_t(count));
        const double along = QPointF::dotProduct(family.base, m_direction);
        const double step = QPointF::dotProduct(family.offset, m_direction);
        forEachEdge([&](QPointF a, QPointF c) {
            const double qa = number(a), qc = number(c);
            const auto [from, to] = crossedBy(qa, qc);
            for (double i = from; i <= to; ++i) {
                const QPointF x = a + (c - a) * ((i - qa) / (qc - qa));
                m_crossings.push_back({std::int64_t(i), QPointF::dotProduct(x, m_direction) - along - i * step});
            }
        });
        std::sort(m_crossings.begin(), m_crossings.end());
        return true;
    }

    bool cutStretches(const HatchPatternLine &family)
    {
        m_starts.clear(); // where each dash element starts within a period
        double period = 0;
        for (double dash : family.dashes) {
            m_starts.push_back(period);
            period += std::abs(dash);
        }
        const bool unbroken = family.dashes.empty() || !(period > 0) || !std::isfinite(period);
        if (!unbroken && std::none_of(family.dashes.begin(), family.dashes.end(), [](double d) { return d >= 0; }))
            return true; // gaps only: nothing to see
        for (std::size_t k = 0; k < m_crossings.size();) {
            std::size_t end = k;
            while (end < m_crossings.size() && m_crossings[end].line == m_crossings[k].line)
                ++end;
            const double i = double(m_crossings[k].line);
            const QPointF origin = family.base + family.offset * i;
            for (std::size_t m = k; m + 1 < end; m += 2) {
                double from = m_crossings[m].t, to = m_crossings[m + 1].t;
                if (!clipped(origin, from, to))
                    continue;
                if (unbroken)
                    addPiece(origin, from, to);
                else if (!dash(family, period, origin, from, to))
                    return false;
            }
            k = end;
            if (m_out.size() > m_max)
                return false;
        }
        return true;
    }

    // The dashes, dots and gaps of one period after another over [from, to], the first period starting at
    // the line's origin; false when they come to too many pieces.
    bool dash(const HatchPatternLine &family, double period, QPointF origin, double from, double to)
    {
        const double first = std::floor(from / period);
        if (!(std::abs(first) < LargestLine))
            return false; // periods too short to count this far along
        // Each period draws something, so the piece count ends the loop.
        for (double n = first, start = n * period; start <= to; start = ++n * period) {
            for (std::size_t j = 0; j < family.dashes.size(); ++j) {
                const double length = family.dashes[j], a = start + m_starts[j];
                if (a > to)
                    break;
                if (length > 0 && a + length > from)
                    addPiece(origin, std::max(a, from), std::min(a + length, to));
                else if (length == 0 && a >= from)
                    addPiece(origin, a, a);
            }
            if (m_out.size() > m_max)
                return false;
        }
        return true;
    }

    // Narrows [from, to] along the line from `origin` to the clip rectangle; false when nothing is left.
    bool clipped(QPointF origin, double &from, double &to) const
    {
        const double o[2] = {origin.x(), origin.y()}, d[2] = {m_direction.x(), m_direction.y()};
        const double low[2] = {m_clip.left(), m_clip.top()}, high[2] = {m_clip.right(), m_clip.bottom()};
        for (int axis = 0; axis < 2; ++axis) {
            if (d[axis] != 0) {
                const double t0 = (low[axis] - o[axis]) / d[axis], t1 = (high[axis] - o[axis]) / d[axis];
                from = std::max(from, std::min(t0, t1));
                to = std::min(to, std::max(t0, t1));
            } else if (o[axis] < low[axis] || o[axis] > high[axis]) {
                return false;
            }
        }
        return from < to;
    }

    void addPiece(QPointF origin, double from, double to)
    {
        m_out.emplace_back(origin + m_direction * from, origin + m_direction * to);
    }

    const std::vector<QPolygonF> &m_loops;
    QRectF m_clip;
    QRectF m_area; // the loops' bounds within the clip rectangle
    std::size_t m_max;
    double m_lines = 0;

    // The family being cut.
    QPointF m_direction, m_normal;
    double m_spacing = 0, m_base = 0;
    double m_first = 0, m_last = -1; // the numbers of the lines that cross the area
    std::vector<Crossing> m_crossings;
    std::vector<double> m_starts;

    std::vector<QLineF> m_out;
};
} // namespace

std::optional<std::vector<QLineF>> HatchPatternLines(const std::vector<HatchPatternLine> &pattern,
                                                     const std::vector<QPolygonF> &loops, const QRectF &clip,
                                                     std::size_t maxSegments)
{
    PatternCutter cutter(loops, clip, std::min(maxSegments, MaxPatternPieces));
    for (const HatchPatternLine &family : pattern)
        if (!cutter.cut(family))
            return std::nullopt;
    return cutter.take();
}

double PatternSpacing(const std::vector<HatchPatternLine> &pattern, const QTransform &transform)
{
    double least = std::numeric_limits<double>::infinity();
    for (const HatchPatternLine &family : pattern) {
        const double angle = family.angle * (std::numbers::pi / 180);
        // Directions only: the transform's translation does not count.
        const QPointF d(std::cos(angle) * transform.m11() + std::sin(angle) * transform.m21(),
                        std::cos(angle) * transform.m12() + std::sin(angle) * transform.m22());
        const QPointF o(family.offset.x() * transform.m11() + family.offset.y() * transform.m21(),
                        family.offset.x() * transform.m12() + family.offset.y() * transform.m22());
        const double length = std::hypot(d.x(), d.y());
        const double spacing = length > 0 ? std::abs(d.x() * o.y() - d.y() * o.x()) / length : 0;
        least = std::min(least, std::isnan(spacing) ? 0.0 : spacing);
    }
    return least;
}
