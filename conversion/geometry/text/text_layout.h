#pragma once

#include "font_library.h"
#include "multi_line_text.h"
#include "single_line_text.h"
#include "text_shapes.h"
#include "text_style.h"

/// The shapes of a TEXT, ATTRIB or ATTDEF entity in drawing units, drawn in `style` (the STYLE record
/// that the entity's code 7 names) with glyphs from `fonts`: height, width factor, oblique angle,
/// mirroring, rotation and the alignments (aligned and fit between the two points, middle on the ink)
/// applied, and the %% codes read. Empty for a hidden attribute, or for a height that is not above 0
/// when the style fixes none. Never fails: sizes are bounded (text_limits.h), and a text whose shapes
/// would not be finite gives nothing. The shapes refer to glyphs that `fonts` holds.
TextShapes LayoutText(const SingleLineText &text, const TextStyle &style, FontLibrary &fonts);

/// The shapes of an MTEXT entity in drawing units, as LayoutText: its inline codes read, paragraphs
/// set one under another 5/3 of their height times the line spacing apart, lines wrapped at spaces to
/// the reference width, each paragraph aligned in that width as its \pq code says (justified lines but
/// its last, and distributed ones, stretched to it at their spaces) or else as the attachment is, the
/// block placed on the insertion point by its attachment and turned by its direction. Never fails.
TextShapes LayoutMText(const MultiLineText &text, const TextStyle &style, FontLibrary &fonts);
