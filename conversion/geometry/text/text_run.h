#pragma once

#include <QString>

#include <vector>

// How a stretch of text is drawn: the font and the sizes that TEXT takes from
// its codes and style, and that MTEXT changes with its inline codes.
struct TextFormat
{
    QString font;              // a font file name (STYLE code 3, MTEXT \F) or, with `family`, a family name (\f)
    bool family = false;       // `font` names a TrueType family rather than a file
    bool bold = false;         // \f ...|b1
    bool italic = false;       // \f ...|i1
    double height = 1;         // cap height of upper-case letters, drawing units
    double widthFactor = 1;    // glyph widths times this
    double obliqueDegrees = 0; // slant from the vertical, clockwise
    bool underline = false;    // %%u, \L
    bool overline = false;     // %%o, \O
    bool strike = false;       // %%k, \K
    char paragraph = 0;        // \pq: the paragraph's alignment, 'l', 'c', 'r', 'j' or 'd'; 0: the attachment's

    bool operator==(const TextFormat &) const = default;
};

// A piece of text in one format, as the %% codes and the inline codes cut it.
struct TextRun
{
    enum class Kind {
        Text,      // `text` drawn in `format`
        Stack,     // `text` over `lower`, as `stack` says
        Tab,       // to the next tab stop
        LineBreak, // a new paragraph (\P), or a new line (^J)
    };
    Kind kind = Kind::Text;
    QString text;   // Text: the characters; Stack: the upper part
    QString lower;  // Stack: the lower part
    char stack = 0; // Stack: '/' with a bar between, '#' side by side with a slash, '^' without a bar
    TextFormat format;

    bool operator==(const TextRun &) const = default;
};

using TextRuns = std::vector<TextRun>;
