#include "picture_format.h"

#include <QFileInfo>
#include <QImageWriter>

QStringList WritableFormats()
{
    // Of the writers Qt may have, those that keep a drawing's colours at any size
    // (icons stop at 256 pixels, XBM and PBM are black and white).
    static const QStringList wanted = {QStringLiteral("bmp"), QStringLiteral("jpeg"), QStringLiteral("jpg"),
                                       QStringLiteral("png"), QStringLiteral("ppm"),  QStringLiteral("tif"),
                                       QStringLiteral("tiff"), QStringLiteral("webp")};
    QList<QByteArray> present = QImageWriter::supportedImageFormats();
    present << "bmp" << "png" << "ppm" << "tif" << "tiff"; // written by our own writers too
    QStringList formats;
    for (const QString &name : wanted)
        if (present.contains(name.toLatin1()))
            formats << name;
    return formats;
}

QString FormatFor(const QString &path, const QString &requested)
{
    QString format = requested.isEmpty() ? QFileInfo(path).suffix().toLower() : requested.toLower();
    if (format.isEmpty())
        format = QStringLiteral("bmp");
    return WritableFormats().contains(format) ? format : QString();
}
