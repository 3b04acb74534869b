#pragma once

#include "text_shapes.h"

#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <memory>
#include <vector>

// A text that a linetype's pattern carries, laid out once for every line drawn in that linetype.
struct PatternText
{
    std::size_t element = 0;  // the pattern's element at whose end it stands
    TextShapes shapes;        // its glyphs at their height, starting on the origin along x; pattern units
    QRectF bounds;            // the shapes' box, pattern units
    QPointF offset;           // pattern units: along the line's direction, and across it to the left
    double rotationDegrees = 0; // from the line's direction; from the x axis when `absolute`
    bool absolute = false;
    bool upright = false;     // turned half a turn about its middle where it would read upside down
};

using PatternTexts = std::vector<PatternText>;
using SharedPatternTexts = std::shared_ptr<const PatternTexts>;
