#pragma once

#include <QString>
#include <QStringList>

/// The picture formats the converter writes, as lower-case names that are also file extensions:
/// bmp, png, jpg, jpeg, ppm, tif, tiff, and webp where this Qt has a writer for it.
QStringList WritableFormats();

/// The format for a picture named `path`: `requested` when given, else the name's extension,
/// else "bmp". Empty when that is not one of WritableFormats().
QString FormatFor(const QString &path, const QString &requested = QString());
