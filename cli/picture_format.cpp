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

int MaxPictureSide(const QString &format)
{
    // The sizes that the formats' headers can hold.
    if (format == QLatin1String("webp"))
        return 16383;
    if (format == QLatin1String("jpg") || format == QLatin1String("jpeg"))
        return 65535;
    return 0;
}

bool TakesQuality(const QString &format)
{
    return format == QLatin1String("jpg") || format == QLatin1String("jpeg") || format == QLatin1String("webp");
}

int DefaultQuality(const QString &format)
{
    // Line art suffers from lossy WebP, and its encoder writes lossless at 100.
    if (format == QLatin1String("webp"))
        return 100;
    return TakesQuality(format) ? 75 : -1;
}

QString FormatTitle(const QString &format)
{
    if (format == QLatin1String("webp"))
        return QStringLiteral("WebP");
    if (format == QLatin1String("jpg") || format == QLatin1String("jpeg"))
        return QStringLiteral("JPEG");
    if (format == QLatin1String("tif") || format == QLatin1String("tiff"))
        return QStringLiteral("TIFF");
    return format.toUpper();
}
