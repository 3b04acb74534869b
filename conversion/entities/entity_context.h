#pragma once

#include "canvas.h"
#include "conversion_state.h"
#include "dxf_reader.h"

// What an entity handler works with during one pass: the open file, the
// shared state and the canvas, plus the measuring and mapping rules.
class EntityContext
{
public:
    EntityContext(DxfReader &reader, ConversionState &state, Canvas &canvas);

    DxfReader &reader;
    ConversionState &state;
    Canvas &canvas;

    /// The multiplier s, pixels per drawing unit, read from DxfMultiplier at the first use.
    /// Throws ConversionError(InvalidSetting) when the text is no number, or not above 0.
    double multiplier();

    /// True in the drawing pass.
    bool drawing() const { return state.Pass == 2; }

    /// Widens the measured extent (twips) where the offer is larger.
    void offerX(double twips)
    {
        if (state.MaxX < twips)
            state.MaxX = twips;
    }
    void offerY(double twips)
    {
        if (state.MaxY < twips)
            state.MaxY = twips;
    }

    /// The canvas y (twips, downward) of a height counted upward from the bottom edge.
    float flipY(double twips) const { return float(double(state.CanvasHeight) - twips); }

private:
    double m_multiplier = 0;
    bool m_haveMultiplier = false;
};
