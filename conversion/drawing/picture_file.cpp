#include "picture_file.h"

#include "conversion_error.h"

#include <QImageWriter>
#include <QSaveFile>

void SavePicture(const QImage &image, const QString &path, PictureFormat format)
{
    auto failed = [&](const QString &reason) {
        ConversionError error(ConversionError::Kind::WriteFailed, QStringLiteral("cannot write the picture: %1").arg(reason));
        error.setPlace(path, 0);
        return error;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    QImageWriter writer(&file, format == PictureFormat::Png ? "png" : "bmp");
    // Qt writes an opaque 32-bit image as a 24-bit BMP, row by row, with no copy of the picture.
    if (!writer.write(image)) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        file.cancelWriting();
        throw failed(reason);
    }
    if (!file.commit())
        throw failed(file.errorString());
}
