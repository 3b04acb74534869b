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
    // 24 bits a pixel hold every colour the canvas draws.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
        file.cancelWriting();
        throw failed(reason);
    }
    if (!file.commit())
        throw failed(file.errorString());
}
