#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// The text rules of the main window: the settings boxes read exactly as the
// conversion reads them, the name that the save command writes to, and the
// drawings that reach the window without its open dialog.

/// True when `text` reads as a number by the settings' reading (blanks around it,
/// the point or the locale's separator). Never fails.
bool IsNumericText(const QString &text);

/// The text a draw-width or margin box shows once the focus leaves it: a numeric
/// text rounded to a whole number (halves to even) in plain form, any other text as it is. Never fails.
QString RoundedSettingText(const QString &text);

/// The file a save writes for the chosen `name`: the name itself when it ends in a picture
/// extension the save writes (.bmp, .png, .jpg, .jpeg, .tif, .tiff, in any case), else the
/// name followed by ".bmp". Never fails.
QString PictureFileName(const QString &name);

/// The format a save writes to `path`, after its extension: "bmp", "png", "jpg" or "tiff"; "bmp"
/// for any other. Never fails.
QByteArray PictureFormatOf(const QString &path);

/// A multiplier as the multiplier box shows it: `value` (pixels per drawing unit, above 0) to three
/// significant digits, nearest, in plain form (22.2, 0.0123, 1230). Never fails.
QString MultiplierText(double value);

/// The DXF file among what is dragged onto the window: the first local file whose name ends in
/// ".dxf" in any case; an empty text when there is none. Never fails.
QString DroppedDrawing(const QMimeData &data);

/// The drawing named on the command line, from the program's positional arguments: the first, as
/// an absolute path (a file:// address too); an empty text when none is named. Never fails.
QString StartUpDrawing(const QStringList &positional);
