#pragma once

#include "dxf_reader.h"
#include "hatch_shape.h"

// A HATCH entity's codes, taken pair by pair in file order into its shape. The codes mean different things in
// different places (10/20 are the elevation point, a vertex, an edge's point
// and a seed point), so the reading follows the structure: head, paths with
// their source objects, style and pattern, seed points, gradient.
class HatchEntity : public HatchShape
{
public:
    /// Takes one group-code pair: returns true when the code is the hatch's own here, false, taking nothing,
    /// for any other (layer, colour, handles of the entity, extended data). Throws
    /// ConversionError(TypeMismatch) for a text where a number belongs, ConversionError(Overflow) for a
    /// flag or count beyond 32 bits.
    bool take(const DxfPair &pair);

private:
    enum class Part { Head, Path, Sources, Pattern, Seeds, Gradient };

    bool takePathCode(const DxfPair &pair);
    bool takeEdgeCode(const DxfPair &pair);

    Part m_part = Part::Head;
    bool m_edgeOpen = false;       // an edge of a known type is being read
    bool m_fitCountTaken = false;  // the spline edge being read has had its 97
};
