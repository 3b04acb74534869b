#pragma once

#include "text_run.h"

#include <QStringView>

/// An MTEXT value cut into runs, starting in `start`'s format. Honours
/// \P (paragraph), \N and \X (new line), \~ (non-breaking space), \H (height; "2x" relative),
/// \W (width factor), \Q (oblique angle), \f and \F (font), \L \l \O \o \K \k (lines on and off),
/// \S a^b; a/b; a#b; (stacked), braces as groups, the escapes \\ \{ \}, ^I (tab), ^J (new line),
/// "^ " (a caret) and the %% symbols, and of \p the paragraph alignment (q). Ignores \A \C \c \T,
/// the rest of \p, and their values.
/// Never fails: a code that is cut off, has no number where one belongs, or is unknown stays as
/// written, and the text after it is read on. Stops after more runs than a text may draw glyphs.
TextRuns ParseMTextCodes(QStringView text, const TextFormat &start);
