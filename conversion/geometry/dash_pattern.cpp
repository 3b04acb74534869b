#include "dash_pattern.h"

#include <algorithm>
#include <cmath>

namespace {
double patternLength(std::span<const double> pattern)
{
    double total = 0;
    for (const double element : pattern)
        total += std::abs(element);
    return total;
}

// A count of patterns, held within what a whole number can take.
long long patterns(double count) { return static_cast<long long>(std::clamp(count, -1.0, 9e18)); }
} // namespace

double PhaseAfter(std::span<const double> pattern, double phase, double length)
{
    const double total = patternLength(pattern);
    if (!(total > 0) || !std::isfinite(total))
        return 0;
    const double next = std::fmod(phase + length, total);
    return next < 0 ? next + total : next;
}

bool PlaceDashes(std::span<const double> pattern, double length, DashAlignment alignment, double from, double to,
                 std::vector<Dash> &dashes, double phase, std::span<const unsigned char> marked,
                 std::vector<PatternMark> *marks)
{
    dashes.clear();
    if (marks)
        marks->clear();
    const bool marking = marks && marked.size() == pattern.size();
    const double total = patternLength(pattern);
    const bool inked = std::any_of(pattern.begin(), pattern.end(), [](double e) { return e >= 0; });
    if (!(total > 0) || !std::isfinite(total) || !inked || pattern[0] < 0 || !(length > 0) || !std::isfinite(length))
        return false;
    from = std::max(from, 0.0);
    to = std::min(to, length);
    if (std::isnan(from) || std::isnan(to))
        return false;

    double stretch = 1; // Closed: the patterns stretched to the piece
    double shift = 0;   // where the first pattern starts
    double endDash = 0; // Ends: the length of each end dash
    long long first = 0, last = 0; // the patterns that may reach the stretch, last one past
    const double inkCount = double(std::count_if(pattern.begin(), pattern.end(), [](double e) { return e >= 0; }));
    if (alignment == DashAlignment::RunOn) {
        shift = -std::fmod(std::max(phase, 0.0), total);
        last = patterns(std::ceil((length - shift) / total) + 1); // one more, for a dot on the end
    } else {
        const double whole = std::floor(length / total + 1e-6);
        if (whole < 1)
            return false;
        last = patterns(whole);
        if (alignment == DashAlignment::Closed) {
            stretch = length / (whole * total);
        } else {
            // Each end dash at least half the first element, lengthened equally; the whole patterns between.
            endDash = (length - whole * total + pattern[0]) / 2;
            shift = endDash - pattern[0];
        }
    }
    const double period = total * stretch;
    if (from <= to) {
        first = std::clamp<long long>(patterns(std::floor((from - shift) / period) - 1), 0, last);
        last = std::clamp<long long>(patterns(std::ceil((to - shift) / period) + 1), first, last);
    } else {
        last = first;
    }
    if (double(last - first) * inkCount > MaxDashesPerPiece)
        return false;
    auto keep = [&](double a, double b) {
        if (b >= from && a <= to)
            dashes.push_back({a, b});
    };
    for (long long j = first; j < last; ++j) {
        double at = shift + double(j) * period;
        for (std::size_t k = 0; k < pattern.size(); ++k) {
            const double size = std::abs(pattern[k]) * stretch;
            if (pattern[k] >= 0) {
                double a = at, b = at + size;
                if (alignment == DashAlignment::Ends && j == 0 && k == 0)
                    a = 0; // the first end dash
                if (alignment == DashAlignment::RunOn) {
                    // Cut at both ends of the piece; a dot on an end stays.
                    if (b < 0 || (b == 0 && a < 0) || a > length || (a == length && b > a))
                        a = b = -1;
                    else {
                        a = std::max(a, 0.0);
                        b = std::min(b, length);
                    }
                }
                if (a >= 0)
                    keep(a, b);
            }
            at += size;
            if (marking && marked[k] && (alignment != DashAlignment::RunOn || (at >= 0 && at < length)))
                marks->push_back({at, k, j * (long long)pattern.size() + (long long)k});
        }
    }
    if (alignment == DashAlignment::Ends)
        keep(length - endDash, length);
    return true;
}
