#pragma once

#include <QString>

// The text rules of the main window: the settings boxes read exactly as the
// conversion reads them, and the name that the save command writes to.

/// True when `text` reads as a number by the settings' reading (blanks around it,
/// the point or the locale's separator). Never fails.
bool IsNumericText(const QString &text);

/// The text a draw-width or margin box shows once the focus leaves it: a numeric
/// text rounded to a whole number (halves to even) in plain form, any other text as it is. Never fails.
QString RoundedSettingText(const QString &text);

/// The file a save writes for the chosen `name`: the name itself when it ends in
/// ".bmp", ".BMP" or ".Bmp", else the name followed by ".bmp". Never fails.
QString BmpFileName(const QString &name);
