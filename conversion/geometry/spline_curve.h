#pragma once

#include <QPointF>

#include <cstddef>
#include <optional>
#include <vector>

// A B-spline as a SPLINE entity or a hatch's spline edge writes it, in
// drawing units. Either control points (with knots and perhaps weights)
// define it, or, where there are none, fit points that it passes through.
struct SplineCurve
{
    int degree = 3;                     // code 71 (SPLINE) or 94 (hatch edge)
    bool closed = false;                // code 70 bit 1 of a SPLINE
    bool periodic = false;              // code 70 bit 2 (SPLINE) or 74 (hatch edge)
    std::vector<double> knots;          // code 40, one per knot; parameter units
    std::vector<QPointF> controlPoints; // codes 10/20, drawing units
    std::vector<double> weights;        // code 41 (SPLINE) or 42 (hatch edge), one per control point; empty: all 1
    std::vector<QPointF> fitPoints;     // codes 11/21, drawing units
    std::optional<QPointF> startTangent; // codes 12/22, a direction
    std::optional<QPointF> endTangent;   // codes 13/23, a direction
};

/// The most points that FlattenSpline gives for one curve.
constexpr std::size_t MaxSplinePoints = std::size_t(1) << 18;

/// The highest degree drawn; no CAD program writes more than a few dozen.
constexpr int MaxSplineDegree = 64;

/// The curve as a polyline (drawing units) that strays from it by at most `tolerance` (drawing units,
/// above 0), from the start of its domain to the end, with no more than `maxPoints` points and bounded
/// work: a curve that would need more is followed as closely as the cap allows. Fit points are passed
/// through by a cubic when there are no control points; a closed curve ends where it starts. Never
/// fails: a spline that no curve can be made of (knots out of order, too few or too many of them,
/// fewer control points than the degree needs, a weight that is not above 0, a degree outside 1 to
/// MaxSplineDegree) gives no points, as CAD programs show nothing for it.
std::vector<QPointF> FlattenSpline(const SplineCurve &curve, double tolerance,
                                   std::size_t maxPoints = MaxSplinePoints);
