#pragma once

#include "glyph_source.h"

#include <QByteArrayView>

#include <memory>
#include <vector>

// A single-stroke font in the .jhf text form of the Hershey fonts: one record
// per glyph for the characters from the space on, in order. A record is a
// five-column number, a three-column count of coordinate pairs and the pairs,
// each two letters counted from 'R'; the first pair holds the left and right
// margins, and " R" lifts the pen. Long records continue on the next line.
class HersheyFont : public GlyphSource
{
public:
    /// Reads a .jhf file's text. Returns nullptr when it has no 'H' to take the cap height from;
    /// reading stops at the first malformed record, keeping the glyphs before it.
    static std::unique_ptr<HersheyFont> fromJhf(QByteArrayView jhf);

    /// The glyph of a character from the space to the tilde; nothing for the others.
    std::optional<Glyph> build(char32_t c) override;

    /// A font of the given glyphs, the character 32 + i at i, font units.
    explicit HersheyFont(std::vector<Glyph> glyphs) : m_glyphs(std::move(glyphs)) {}

private:
    std::vector<Glyph> m_glyphs; // the character 32 + i at i, font units
};
