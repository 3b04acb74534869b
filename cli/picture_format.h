#pragma once

#include <QString>
#include <QStringList>

/// The picture formats the converter writes, as lower-case names that are also file extensions:
/// bmp, png, jpg, jpeg, ppm, tif, tiff, and webp where this Qt has a writer for it.
QStringList WritableFormats();

/// The format for a picture named `path`: `requested` when given, else the name's extension,
/// else "bmp". Empty when that is not one of WritableFormats().
QString FormatFor(const QString &path, const QString &requested = QString());

/// The most pixels a side of a picture in `format` may have; 0 when only the canvas bounds it.
int MaxPictureSide(const QString &format);

/// True for the formats whose encoder takes a quality, 0 to 100 (the lossy ones).
bool TakesQuality(const QString &format);

/// The quality `format` is written with when none is asked: WebP lossless (its encoder's 100),
/// JPEG its encoder's usual 75; -1 for formats that take none.
int DefaultQuality(const QString &format);

/// How messages name `format`: "WebP", "JPEG", "PNG"...
QString FormatTitle(const QString &format);
