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
    return px < 1 ? 1 : int(std::min(px, std::max(MaxCanvasSide, MaxStripSide)));
}

namespace {
bool withinSides(double w, double h, const CanvasLimit &limit)
{
    return w >= 1 && h >= 1 && w <= limit.side && h <= limit.side && RoundHalfEven(w) * RoundHalfEven(h) <= limit.pixels;
}

QString formatRefusal(double w, double h, const CanvasLimit &limit)
{
    return limit.refusal ? limit.refusal(qint64(RoundHalfEven(w)), qint64(RoundHalfEven(h))) : QString();
}
} // namespace

bool CanvasSizeFits(double widthTwips, double heightTwips, const CanvasLimit &limit)
{
    const double w = widthTwips / TwipsPerPixel;
    const double h = heightTwips / TwipsPerPixel;
    return withinSides(w, h, limit) && formatRefusal(w, h, limit).isEmpty();
}

void CheckCanvasSize(double widthTwips, double heightTwips, const QString &advice, const CanvasLimit &limit)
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
    const QString then = advice.isEmpty() ? QStringLiteral("try a smaller multiplier or margin") : advice;
    if (!withinSides(w, h, limit)) {
        // Named after the limit it passes, a side or the count of pixels. A picture held whole is the
        // window's; the converter draws larger ones in strips.
        const bool whole = std::isfinite(limit.pixels);
        const bool sideTooLong = w > limit.side || h > limit.side;
        const QString passed = sideTooLong ? QStringLiteral("longer than the %1 pixels a side").arg(limit.side, 0, 'f', 0)
                                           : QStringLiteral("more than the %1 million pixels in all")
                                                 .arg(limit.pixels / 1e6, 0, 'f', 0);
        throw ConversionError(ConversionError::Kind::TooLarge,
                              QStringLiteral("the picture would be %1 x %2 pixels, %3 that %4; %5")
                                  .arg(RoundHalfEven(w), 0, 'g', 10)
                                  .arg(RoundHalfEven(h), 0, 'g', 10)
                                  .arg(passed)
                                  .arg(whole ? QStringLiteral("the window shows") : QStringLiteral("can be made"))
                                  .arg(whole ? then + QStringLiteral("; vantorel-convert makes the larger picture "
                                                                     "(PNG, TIFF or BMP), in strips")
                                             : then));
    }
    if (const QString refusal = formatRefusal(w, h, limit); !refusal.isEmpty())
        throw ConversionError(ConversionError::Kind::TooLarge, QStringLiteral("%1; %2").arg(refusal, then));
}

void CheckDrawWidth(double pixels)
{
    if (!(pixels >= 1 && pixels <= 32767))
        throw ConversionError(ConversionError::Kind::InvalidSetting,
                              QStringLiteral("the draw width %1 is out of range: it must be 1 to 32767").arg(pixels));
}
