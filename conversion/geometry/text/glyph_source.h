#pragma once

#include "glyph.h"

#include <optional>

// Where a font's own glyphs come from: a single-stroke font file or a
// TrueType font. TextFont keeps what a source builds.
class GlyphSource
{
public:
    virtual ~GlyphSource() = default;

    /// The glyph of one character in font units (cap height 1, baseline y = 0, y up); nothing when the
    /// font lacks the character.
    virtual std::optional<Glyph> build(char32_t c) = 0;
};
