#include "picture_plan.h"

#include "canvas.h"
#include "conversion_error.h"
#include "numbers.h"

#include <cmath>

namespace {
constexpr double Allowance = 80; // twips added to the extent in each direction

// For a picture beyond the canvas limit: the largest multiplier that would make one within it, when one
// would. `seed` is the extent before this conversion, which does not scale.
QString multiplierAdvice(const QString &multiplierText, MultiplierSetting setting, QSizeF extent, QSizeF seed,
                         QSizeF fixed, const CanvasLimit &limit)
{
    double multiplier = 0;
    if (!ParseSettingNumber(multiplierText, multiplier))
        return {};
    const double largest = LargestFittingMultiplier(multiplier, extent, seed, fixed, limit) * setting.perMultiplier;
    if (!(largest > 0) || !std::isfinite(largest))
        return {};
    return QStringLiteral("try a smaller %1: %2 is the largest that fits")
        .arg(QLatin1String(setting.name))
        .arg(RoundDownSignificant(largest, 3));
}
} // namespace

CanvasPlan PlanCanvas(const DrawingExtent &e, double maxX, double maxY, QSizeF before, double margin, bool fit)
{
    CanvasPlan plan;
    plan.maxX = maxX;
    plan.maxY = maxY;
    if (fit && !e.empty()) {
        // Just the drawing: its extent, two pixels all round (a dot lands a pixel off its place) and the
        // margin, a share of the extent split between both sides.
        const double spanX = e.maxX - e.minX, spanY = e.maxY - e.minY;
        const double padX = margin * spanX / 200 + 2 * TwipsPerPixel, padY = margin * spanY / 200 + 2 * TwipsPerPixel;
        plan.shiftX = padX - e.minX;
        plan.shiftY = padY - e.minY;
        plan.width = spanX + 2 * padX;
        plan.height = spanY + 2 * padY;
    } else {
        // A drawing that reaches below 0 moves so that its lowest point lands on the picture's first column
        // or its last row. The canvas's bottom edge itself lies just below the last row, so a moved
        // drawing's lowest point stands a pixel above it.
        plan.shiftX = !e.empty() && e.minX < 0 ? -e.minX : 0;
        plan.shiftY = !e.empty() && e.minY < 0 ? TwipsPerPixel - e.minY : 0;
        if (!e.empty()) {
            plan.maxX = std::max(plan.maxX, e.maxX + plan.shiftX);
            plan.maxY = std::max(plan.maxY, e.maxY + plan.shiftY);
        }
        // The margin is a percentage of the canvas as it stands before this sizing.
        plan.width = plan.maxX + Allowance + margin * before.width() / 100;
        plan.height = plan.maxY + Allowance + margin * before.height() / 100;
    }
    return plan;
}

void CheckCanvasPlan(const CanvasPlan &plan, bool fit, QSizeF seed, const QString &multiplier, MultiplierSetting setting,
                     const CanvasLimit &limit)
{
    if (CanvasSizeFits(float(plan.width), float(plan.height), limit))
        return;
    // What grows with the multiplier: the drawing (and, fitted, its margin); the rest stays.
    const QSizeF scaled = fit ? QSizeF(plan.width - 4 * TwipsPerPixel, plan.height - 4 * TwipsPerPixel)
                              : QSizeF(plan.maxX, plan.maxY);
    CheckCanvasSize(float(plan.width), float(plan.height),
                    multiplierAdvice(multiplier, setting, scaled, fit ? QSizeF() : seed,
                                     {plan.width - scaled.width(), plan.height - scaled.height()}, limit),
                    limit);
}

double LargestFittingMultiplier(double multiplier, QSizeF extent, QSizeF seed, QSizeF fixed, const CanvasLimit &limit)
{
    // Coordinates are rounded to whole twips at each multiplier: a twip of slack keeps the answer safe.
    auto fits = [&](double s) {
        const double r = s / multiplier;
        return CanvasSizeFits(std::max(seed.width(), (extent.width() + 1) * r) + fixed.width(),
                              std::max(seed.height(), (extent.height() + 1) * r) + fixed.height(), limit);
    };
    if (!(multiplier > 0 && std::isfinite(multiplier)) || fits(multiplier) || !fits(0))
        return 0;
    // The canvas grows monotonically with the multiplier, and the pixel count test is not linear: bisect.
    double low = 0, high = multiplier;
    for (int i = 0; i < 64; ++i) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

QSizeF PictureAt(const DrawingMeasure &m, double margin, bool fit, double s)
{
    const double r = s / m.multiplier;
    auto scaled = [r](double twips) { return std::isfinite(twips) ? twips * r : twips; };
    if (m.sheet && !fit && !m.paper.isEmpty())
        return {scaled(m.paper.width()), scaled(m.paper.height())};
    fit = fit || m.sheet;
    DrawingExtent e = m.extent;
    if (!e.empty())
        e = {scaled(e.minX), scaled(e.minY), scaled(e.maxX), scaled(e.maxY)};
    // The open command seeds MaxX and MaxY with the viewport, and gives the canvas its size.
    const CanvasPlan plan = PlanCanvas(e, std::max<double>(ViewportWidth, scaled(m.maxX)),
                                       std::max<double>(ViewportHeight, scaled(m.maxY)),
                                       {ViewportWidth, ViewportHeight}, margin, fit);
    return {plan.width, plan.height};
}

QSize PicturePixels(QSizeF twips) { return {TwipsToPixels(float(twips.width())), TwipsToPixels(float(twips.height()))}; }

bool PictureWithin(QSizeF twips, QSize box, const CanvasLimit &limit)
{
    if (!std::isfinite(twips.width()) || !std::isfinite(twips.height()))
        return false;
    const QSize size = PicturePixels(twips);
    if (size.width() > box.width() || size.height() > box.height())
        return false;
    try {
        CheckCanvasSize(float(twips.width()), float(twips.height()), QString(), limit);
    } catch (const ConversionError &) {
        return false;
    }
    return true;
}

double MultiplierToFit(const DrawingMeasure &measure, double margin, bool fit, QSize box, double slack,
                       const CanvasLimit &limit)
{
    const double at = measure.multiplier;
    if (!(at > 0) || !std::isfinite(at))
        return 0;
    auto fits = [&](double s) {
        return PictureWithin(PictureAt(measure, margin, fit, s) + QSizeF(slack, slack), box, limit);
    };
    const bool onPaper = measure.sheet && !fit && !measure.paper.isEmpty();
    if (measure.extent.empty() && !onPaper)
        return fits(at) ? at : 0; // nothing shows: the picture is the same at any multiplier
    if (!onPaper && !fits(0)) // paper comes to nothing at 0, and fits at some multiplier above it
        return 0;
    // The picture grows with the multiplier: double it until it no longer fits, then halve the gap.
    double low = 0, high = at;
    for (int doubled = 0; fits(high); ++doubled) {
        if (doubled == 64)
            return at; // the picture does not grow: a single dot
        low = high;
        high *= 2;
    }
    for (int i = 0; i < 100; ++i) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

QString NoMultiplierFits(const DrawingMeasure &measure, double margin, bool fit, QSize box, const CanvasLimit &limit)
{
    QString cause =
        QStringLiteral("no multiplier makes the picture %1 x %2 pixels or smaller").arg(box.width()).arg(box.height());
    const QSizeF least = PictureAt(measure, margin, fit, 0);
    if (!PictureWithin(least, box, limit))
        cause += QStringLiteral(": it is at least %1 x %2 pixels%3")
                     .arg(PicturePixels(least).width())
                     .arg(PicturePixels(least).height())
                     .arg(fit ? QString() : QStringLiteral(" unless it is fitted to the drawing"));
    return cause;
}
