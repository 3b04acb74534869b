#pragma once

#include "glyph.h"
#include "glyph_source.h"

#include <array>
#include <memory>
#include <unordered_map>

// A font as the layout uses it: every character has a glyph, built once on
// first use and kept, so that a drawing with many texts builds each outline
// only once. Not safe to share between threads.
class TextFont
{
public:
    /// A font drawing `source`'s glyphs (none when null); `fallback`, when given, draws the characters
    /// that `source` lacks and must outlive this font.
    TextFont(std::unique_ptr<GlyphSource> source, TextFont *fallback);

    /// The glyph of `c`, font units: the font's own; else a composed accented letter or a drawn symbol
    /// (diameter, degree, plus-minus); else the fallback font's; else an empty box. Spaces draw nothing,
    /// control characters and lone combining marks take no room. Never fails; the reference lives as
    /// long as the font.
    const Glyph &glyph(char32_t c);

    /// How far descenders (of 'p') reach below the baseline, font units; 1/3 when the font has no 'p'.
    double descent();

private:
    std::optional<Glyph> make(char32_t c);
    std::optional<Glyph> compose(char32_t c);

    std::unique_ptr<GlyphSource> m_source;
    TextFont *m_fallback;
    std::array<const Glyph *, 128> m_ascii{};      // the common characters without a hash lookup
    std::unordered_map<char32_t, Glyph> m_glyphs; // node-based: references stay valid
    double m_descent = -1;                          // not yet known
};
