#pragma once

#include "spline_curve.h"

#include <QPointF>

#include <optional>

/// The direction (not a unit vector) in which a curve through fit points leaves its first point, where the
/// file gives none: the five-point estimate from the first three fit points, or the chord to the second
/// when there is no third. For the last point, pass the points from the end and reverse the result.
/// Never fails; the zero vector only for two equal points.
QPointF EstimatedEndTangent(QPointF first, QPointF second, std::optional<QPointF> third);

/// The curve through the fit points of `fitted` (drawing units) as CAD programs make it: a cubic with
/// chord-length parameters, the inner ones as knots, and one more control point beside each end for its
/// tangent (six fit points make eight control points). A tangent the file leaves out is estimated
/// (EstimatedEndTangent); a closed curve without tangents leaves and returns smoothly. The tangents'
/// lengths do not count: each end's derivative is the total chord length. Returns control points and
/// knots only.
/// Never fails: where no such cubic can be solved, or there are more fit points than MaxSplinePoints,
/// the result is the polyline through the points; fewer than two distinct points give no control points.
SplineCurve InterpolateFitPoints(const SplineCurve &fitted);
