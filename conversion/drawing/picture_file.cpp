#include "picture_file.h"

#include "conversion_error.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace {
ConversionError writeFailed(const QString &name, const QString &reason)
{
    ConversionError error(ConversionError::Kind::WriteFailed, QStringLiteral("cannot write the picture: %1").arg(reason));
    error.setPlace(name, 0);
    return error;
}

void putLe(char *at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((value >> (8 * i)) & 0xFF);
}

// An opaque 32-bit picture as the 24-bit BMP that Qt's writer makes of it, byte for byte, rows converted
// in blocks: Qt's writer converts pixel by pixel through its generic path, which took longer than the
// whole drawing pass of a large picture. False when the device refused the bytes.
bool writeBmp24(const QImage &image, QIODevice &device)
{
    const qsizetype width = image.width(), height = image.height();
    const qsizetype rowBytes = (width * 3 + 3) / 4 * 4;
    const quint64 pixelBytes = quint64(rowBytes) * quint64(height);
    if (pixelBytes + 54 > 0xFFFFFFFFu)
        return false;
    char header[54] = {'B', 'M'};
    putLe(header + 2, quint32(pixelBytes + 54));
    putLe(header + 10, 54);
    putLe(header + 14, 40);
    putLe(header + 18, quint32(width));
    putLe(header + 22, quint32(height));
    header[26] = 1;  // planes
    header[28] = 24; // bits per pixel
    putLe(header + 34, quint32(pixelBytes));
    putLe(header + 38, quint32(image.dotsPerMeterX()));
    putLe(header + 42, quint32(image.dotsPerMeterY()));
    if (device.write(header, sizeof header) != qint64(sizeof header))
        return false;
    // About a mebibyte of rows at a time, bottom row first.
    const qsizetype rowsPerBlock = std::max<qsizetype>(1, (qsizetype(1) << 20) / rowBytes);
    std::vector<char> block(std::size_t(rowBytes * std::min(rowsPerBlock, height)), 0);
    for (qsizetype y = height - 1; y >= 0;) {
        char *out = block.data();
        qsizetype rows = 0;
        for (; rows < rowsPerBlock && y >= 0; ++rows, --y, out += rowBytes) {
            const QRgb *in = reinterpret_cast<const QRgb *>(image.constScanLine(int(y)));
            char *p = out;
            qsizetype x = 0;
            if constexpr (std::endian::native == std::endian::little) {
                // A pixel's four bytes in memory are blue, green, red and an unused one, which the next
                // pixel's bytes overwrite; the row's last pixel goes byte by byte.
                for (; x + 1 < width; ++x, p += 3)
                    std::memcpy(p, in + x, 4);
            }
            for (; x < width; ++x, p += 3) {
                const QRgb c = in[x];
                p[0] = char(qBlue(c));
                p[1] = char(qGreen(c));
                p[2] = char(qRed(c));
            }
        }
        const qint64 bytes = qint64(rows * rowBytes);
        if (device.write(block.data(), bytes) != bytes)
            return false;
    }
    return true;
}

// Why `device` refused bytes, when it said; empty when it did not (then the encoder failed on its own).
QString deviceError(const QIODevice &device)
{
    if (const auto *file = qobject_cast<const QFileDevice *>(&device))
        return file->error() != QFileDevice::NoError ? file->errorString() : QString();
    const QString said = device.errorString();
    return said == QIODevice::tr("Unknown error") ? QString() : said;
}

// Encodes `image` onto `device`; returns why that failed, or an empty text.
QString encode(const QImage &image, QIODevice &device, const QByteArray &format, int quality)
{
    auto flushed = [&device] {
        auto *file = qobject_cast<QFileDevice *>(&device);
        return !file || file->flush();
    };
    if (format.compare("bmp", Qt::CaseInsensitive) == 0 && image.format() == QImage::Format_RGB32) {
        // Its header holds the file's size in 32 bits.
        if (quint64((image.width() * qint64(3) + 3) / 4 * 4) * quint64(image.height()) + 54 > 0xFFFFFFFFu)
            return QStringLiteral("the picture is too large for a BMP file (4 GiB at most)");
        if (writeBmp24(image, device) && flushed())
            return QString();
        const QString cause = deviceError(device);
        return cause.isEmpty() ? QStringLiteral("the file took fewer bytes than written") : cause;
    }
    QImageWriter writer(&device, format);
    if (quality >= 0)
        writer.setQuality(quality);
    // Qt writes an opaque 32-bit image as a 24-bit BMP, row by row, with no copy of the picture.
    if (writer.write(image) && flushed())
        return QString();
    if (const QString cause = deviceError(device); !cause.isEmpty())
        return cause;
    if (writer.error() != QImageWriter::UnknownError)
        return writer.errorString();
    return QStringLiteral("the %1 encoder failed").arg(QString::fromLatin1(format.toUpper()));
}
} // namespace

void SavePicture(const QImage &image, const QString &path, PictureFormat format)
{
    SavePicture(image, path, format == PictureFormat::Png ? QByteArrayLiteral("png") : QByteArrayLiteral("bmp"));
}

void SavePicture(const QImage &image, const QString &path, const QByteArray &format)
{
    SaveFileWith(path, [&](QIODevice &device) { return encode(image, device, format, -1); });
}

void SaveFileWith(const QString &path, const std::function<QString(QIODevice &)> &encode)
{
    const QFileInfo target(path);
    if (target.isDir())
        throw writeFailed(path, QStringLiteral("it is a folder"));
    if (target.exists() && !target.isFile()) {
        // A device or a pipe: renaming a temporary file over it would replace the node itself.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw writeFailed(path, file.errorString());
        if (const QString reason = encode(file); !reason.isEmpty())
            throw writeFailed(path, reason);
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw writeFailed(path, file.errorString());
    QString reason;
    try {
        reason = encode(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!reason.isEmpty()) {
        file.cancelWriting();
        throw writeFailed(path, reason);
    }
    if (!file.commit())
        throw writeFailed(path, file.errorString());
}

void WritePicture(const QImage &image, QIODevice &device, const QByteArray &format, const QString &name, int quality)
{
    if (const QString reason = encode(image, device, format, quality); !reason.isEmpty())
        throw writeFailed(name, reason);
}
