#include "canvas.h"

#include "conversion_error.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>

Canvas::~Canvas() = default;

void Canvas::plotPoints(const QPointF *points, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        plotPoint(float(points[i].x()), float(points[i].y()));
}

int TwipsToPixels(double twips)
{
    const double px = RoundHalfEven(twips / TwipsPerPixel);
    return px < 1 ? 1 : int(std::min(px, MaxCanvasSide));
}

bool CanvasSizeFits(double widthTwips, double heightTwips)
{
    const double w = widthTwips / TwipsPerPixel;
    const double h = heightTwips / TwipsPerPixel;
    return w >= 1 && h >= 1 && w <= MaxCanvasSide && h <= MaxCanvasSide &&
           RoundHalfEven(w) * RoundHalfEven(h) <= MaxCanvasPixels;
}

void CheckCanvasSize(double widthTwips, double heightTwips, const QString &advice)
{
    const double w = widthTwips / TwipsPerPixel;
    const double h = heightTwips / TwipsPerPixel;
    if (std::isinf(w) || std::isinf(h))
        throw ConversionError(ConversionError::Kind::TooLarge,
                              QStringLiteral("the drawing reaches beyond any picture size; check its coordinates, "
                                             "or try a smaller multiplier or margin"));
    if (!(w >= 1 && h >= 1))
        throw ConversionError(ConversionError::Kind::TooLarge,
                              QStringLiteral("the picture would be %1 x %2 pixels, which is no picture; "
                                             "check the margin and the multiplier")
                                  .arg(w, 0, 'f', 1)
                                  .arg(h, 0, 'f', 1));
    if (!CanvasSizeFits(widthTwips, heightTwips)) {
        // Named after the limit it passes: a side, or the count of pixels.
        const bool sideTooLong = w > MaxCanvasSide || h > MaxCanvasSide;
        const QString limit = sideTooLong ? QStringLiteral("longer than the %1 pixels a side").arg(MaxCanvasSide, 0, 'f', 0)
                                          : QStringLiteral("more than the %1 million pixels in all")
                                                .arg(MaxCanvasPixels / 1e6, 0, 'f', 0);
        throw ConversionError(ConversionError::Kind::TooLarge,
                              QStringLiteral("the picture would be %1 x %2 pixels, %3 that can be made; %4")
                                  .arg(RoundHalfEven(w), 0, 'g', 10)
                                  .arg(RoundHalfEven(h), 0, 'g', 10)
                                  .arg(limit)
                                  .arg(advice.isEmpty() ? QStringLiteral("try a smaller multiplier or margin") : advice));
    }
}

void CheckDrawWidth(double pixels)
{
    if (!(pixels >= 1 && pixels <= 32767))
        throw ConversionError(ConversionError::Kind::InvalidSetting,
                              QStringLiteral("the draw width %1 is out of range: it must be 1 to 32767").arg(pixels));
}
