#include "main_window_rules.h"

#include "numbers.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <cmath>

bool IsNumericText(const QString &text)
{
    double ignored = 0;
    return ParseSettingNumber(text, ignored);
}

QString RoundedSettingText(const QString &text)
{
    double value = 0;
    if (!ParseSettingNumber(text, value))
        return text;
    const double whole = RoundHalfEven(value);
    // Beyond 2^53 a double holds only whole numbers anyway; the exponent form stays readable
    // and reads back as the same number.
    if (std::abs(whole) < 9007199254740992.0)
        return QString::number(qint64(whole));
    return QString::number(whole, 'g', 17);
}

namespace {
struct PictureExtension
{
    const char *extension;
    const char *format;
};

constexpr PictureExtension PictureExtensions[] = {
    {".bmp", "bmp"}, {".png", "png"}, {".jpg", "jpg"}, {".jpeg", "jpg"}, {".tif", "tiff"}, {".tiff", "tiff"},
};

const PictureExtension *pictureExtension(const QString &name)
{
    for (const PictureExtension &known : PictureExtensions) {
        if (name.endsWith(QLatin1String(known.extension), Qt::CaseInsensitive))
            return &known;
    }
    return nullptr;
}
} // namespace

QString PictureFileName(const QString &name)
{
    return pictureExtension(name) ? name : name + QLatin1String(".bmp");
}

QByteArray PictureFormatOf(const QString &path)
{
    const PictureExtension *known = pictureExtension(path);
    return known ? QByteArray(known->format) : QByteArray("bmp");
}

QString MultiplierText(double value)
{
    if (!(value > 0) || !std::isfinite(value))
        return QString::number(value);
    const int decimals = std::max(0, 2 - int(std::floor(std::log10(value))));
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

namespace {
bool isDrawing(const QString &path) { return path.endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive); }
} // namespace

QString DroppedDrawing(const QMimeData &data)
{
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile() && isDrawing(url.toLocalFile()))
            return url.toLocalFile();
    }
    return {};
}

QString StartUpDrawing(const QStringList &positional)
{
    if (positional.isEmpty())
        return {};
    const QString named = positional.first();
    const QUrl url(named);
    return QFileInfo(url.isLocalFile() ? url.toLocalFile() : named).absoluteFilePath();
}
