#pragma once

#include "dxf_reader.h"
#include "spline_curve.h"

// A SPLINE entity's own data, taken pair by pair in file order. Its points
// are world coordinates already; the extrusion (210, 220, 230) and the
// other codes that every entity has are left to the caller.
class SplineEntity
{
public:
    /// Takes one group-code pair: returns true when the code is the spline's own (its data, and the counts,
    /// tolerances and z values that it does not need), false, taking nothing, for any other code.
    /// Throws ConversionError(TypeMismatch) for a text where a number belongs, ConversionError(Overflow) for
    /// a flag or degree beyond 32 bits.
    bool take(const DxfPair &pair);

    SplineCurve curve;
};

/// Takes a code that a SPLINE and a hatch's spline edge both write: 40 (a knot), 10/20 (a control point),
/// 11/21 (a fit point), 12/22 and 13/23 (the end tangents). Returns false, taking nothing, for any other.
/// Throws ConversionError(TypeMismatch) for a text.
bool TakeSplineCode(SplineCurve &curve, const DxfPair &pair);
