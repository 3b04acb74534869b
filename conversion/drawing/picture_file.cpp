#include "picture_file.h"

#include "conversion_error.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace {
ConversionError writeFailed(const QString &name, const QString &reason)
{
    ConversionError error(ConversionError::Kind::WriteFailed, QStringLiteral("cannot write the picture: %1").arg(reason));
    error.setPlace(name, 0);
    return error;
}

// Encodes `image` onto `device`; returns why that failed, or an empty text.
QString encode(const QImage &image, QFileDevice &device, const QByteArray &format)
{
    QImageWriter writer(&device, format);
    // Qt writes an opaque 32-bit image as a 24-bit BMP, row by row, with no copy of the picture.
    if (writer.write(image) && device.flush())
        return QString();
    return device.error() != QFileDevice::NoError ? device.errorString() : writer.errorString();
}
} // namespace

void SavePicture(const QImage &image, const QString &path, PictureFormat format)
{
    SavePicture(image, path, format == PictureFormat::Png ? QByteArrayLiteral("png") : QByteArrayLiteral("bmp"));
}

void SavePicture(const QImage &image, const QString &path, const QByteArray &format)
{
    const QFileInfo target(path);
    if (target.isDir())
        throw writeFailed(path, QStringLiteral("it is a folder"));
    if (target.exists() && !target.isFile()) {
        // A device or a pipe: renaming a temporary file over it would replace the node itself.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw writeFailed(path, file.errorString());
        WritePicture(image, file, format, path);
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw writeFailed(path, file.errorString());
    if (const QString reason = encode(image, file, format); !reason.isEmpty()) {
        file.cancelWriting();
        throw writeFailed(path, reason);
    }
    if (!file.commit())
        throw writeFailed(path, file.errorString());
}

void WritePicture(const QImage &image, QFileDevice &device, const QByteArray &format, const QString &name)
{
    if (const QString reason = encode(image, device, format); !reason.isEmpty())
        throw writeFailed(name, reason);
}
