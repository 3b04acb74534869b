#pragma once

#include "text_run.h"

#include <QString>
#include <QStringView>

// The %% codes that TEXT and attribute values (and, for the symbols, MTEXT) use.

// A symbol code found in a text: the character it stands for and how many characters it takes.
struct SymbolCode
{
    char32_t character = 0; // 0: no symbol code here
    qsizetype length = 0;
};

/// The symbol code at `at`: %%c (diameter), %%d (degree), %%p (plus-minus), %%% (per cent) or %%nnn
/// (the character with that decimal number, 32 to 255), letters in either case. Returns {0, 0} for
/// anything else.
SymbolCode SymbolCodeAt(QStringView text, qsizetype at);

/// A TEXT value cut into runs in `start`'s format: %%u, %%o and %%k switch the under-, over- and
/// strike-through line; the symbol codes give their characters. Never fails: an unknown code stays
/// as written.
TextRuns ParseTextCodes(QStringView text, const TextFormat &start);
