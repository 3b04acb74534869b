#include "glyph.h"

#include "text_shapes.h"

void Glyph::updateBounds() { bounds = BoundsOf(strokes, outline); }
