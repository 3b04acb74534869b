#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cmath>

// The windows of this program are laid out in twips at a fixed 15 twips per
// pixel (96 dots per inch), with colours written 0x00BBGGRR.

/// Twips in one screen pixel, the same on both axes. Named apart from the
/// canvas's constant so that a file may include both headers.
inline constexpr int TwipsPerScreenPixel = 15;

/// Converts twips to whole pixels, a half going to the even neighbour. Never fails.
inline int TwipsToPixels(int twips)
{
    return static_cast<int>(std::nearbyint(static_cast<double>(twips) / TwipsPerScreenPixel));
}

/// Converts a left, top, width, height given in twips to a rectangle in pixels. Never fails.
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

/// Converts a 0x00BBGGRR colour to a QColor; the high byte is ignored. Never fails.
inline QColor BgrColor(quint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

/// Builds a font of `points` at 96 dots per inch, so that text keeps its size
/// against a layout fixed in pixels whatever the screen's logical DPI.
/// A missing family falls back to a close sans serif (or serif for "Times New Roman").
inline QFont DesignFont(const QString &family, double points, bool bold = false)
{
    QFont font;
    // Narrow fallbacks first: the layouts were measured with narrow UI faces.
    if (family == QLatin1String("Times New Roman"))
        font.setFamilies({family, QStringLiteral("Nimbus Roman"), QStringLiteral("Liberation Serif"),
                          QStringLiteral("DejaVu Serif")});
    else
        font.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                          QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(static_cast<int>(std::nearbyint(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}
