#pragma once

#include <QImage>
#include <QString>

enum class PictureFormat { Bmp, Png };

/// Writes `image` to `path` (uncompressed 24-bit BMP, or PNG) through a temporary file that
/// replaces `path` only once complete, so a failed save never spoils an existing file.
/// Throws ConversionError(WriteFailed) naming the file and the reason.
void SavePicture(const QImage &image, const QString &path, PictureFormat format = PictureFormat::Bmp);
