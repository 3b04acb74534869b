#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class QIODevice;

enum class PictureFormat { Bmp, Png };

/// Writes `image` to `path` (uncompressed 24-bit BMP, or PNG) as the format overload below does.
/// Throws ConversionError(WriteFailed) naming the file and the reason.
void SavePicture(const QImage &image, const QString &path, PictureFormat format = PictureFormat::Bmp);

/// Writes `image` to `path` in `format`, a name Qt's image writers know ("bmp", "png", "jpg"...).
/// A regular file, or a new one, is written through a temporary file that replaces it only once
/// complete, so a failed save never spoils an existing file; anything else that is there (a device,
/// a pipe) is written directly and never replaced; a folder is refused.
/// Throws ConversionError(WriteFailed) naming `path` and the reason.
void SavePicture(const QImage &image, const QString &path, const QByteArray &format);

/// Writes `image` in `format` to the open `device` and flushes it; `name` is the place that a
/// failure names. `quality` (0 to 100) goes to encoders that take one; -1 leaves their own.
/// Throws ConversionError(WriteFailed) for an unknown format or a failed write, with the cause
/// that the device (its errno) or the encoder gave.
void WritePicture(const QImage &image, QIODevice &device, const QByteArray &format, const QString &name,
                  int quality = -1);

/// Writes the file `path` with `encode`, which writes a picture to the device it is given and returns an
/// empty text, or why it failed; placed as SavePicture places a picture (a regular or new file through a
/// temporary file, a device or a pipe directly, a folder refused). An exception from `encode` leaves no
/// file behind and goes on. Throws ConversionError(WriteFailed) naming `path` and the reason.
void SaveFileWith(const QString &path, const std::function<QString(QIODevice &)> &encode);
