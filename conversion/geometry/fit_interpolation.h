#pragma once

#include "spline_curve.h"

/// The curve through the fit points of `fitted` (drawing units): a cubic (lower degree for two or three
/// points) with chord-length parameters, leaving along the start and end tangents where they are given;
/// a closed curve without tangents leaves and returns smoothly. Returns control points and knots only.
/// Never fails: where no such cubic can be solved, or there are more fit points than MaxSplinePoints,
/// the result is the polyline through the points; fewer than two distinct points give no control points.
SplineCurve InterpolateFitPoints(const SplineCurve &fitted);
