#include "picture_scale.h"

#include "conversion_error.h"
#include "conversion_state.h"
#include "drawing_header.h"
#include "drawing_settings.h"
#include "numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {
constexpr double MillimetresPerInch = 25.4;

// $INSUNITS 1 to 24; 0 is "unitless".
constexpr std::array<DrawingUnit, 24> Units = {{
    {1, "in", 25.4},
    {2, "ft", 304.8},
    {3, "mi", 1609344},
    {4, "mm", 1},
    {5, "cm", 10},
    {6, "m", 1000},
    {7, "km", 1e6},
    {8, "uin", 25.4e-6},
    {9, "mil", 0.0254},
    {10, "yd", 914.4},
    {11, "angstrom", 1e-7},
    {12, "nm", 1e-6},
    {13, "um", 1e-3},
    {14, "dm", 100},
    {15, "dam", 1e4},
    {16, "hm", 1e5},
    {17, "gm", 1e12},
    {18, "au", 1.495978707e14},
    {19, "ly", 9.4607304725808e18},
    {20, "pc", 3.0856775814913673e19},
    {21, "us-ft", 1200000.0 / 3937}, // the survey foot: 1200 / 3937 m
    {22, "us-in", 100000.0 / 3937},
    {23, "us-yd", 3600000.0 / 3937},
    {24, "us-mi", 6336000000.0 / 3937},
}};

ConversionError invalid(const QString &cause) { return ConversionError(ConversionError::Kind::InvalidSetting, cause); }

// A setting's number above 0 and finite, or an error naming it.
double positive(const QString &text, const char *what)
{
    double value = 0;
    if (!ParseSettingNumber(text, value) || !(value > 0) || !std::isfinite(value))
        throw invalid(QStringLiteral("the %1 must be a number greater than 0, not \"%2\"").arg(QLatin1String(what), text));
    return value;
}
} // namespace

std::optional<DrawingUnit> UnitNamed(const QString &name)
{
    const QString wanted = name.trimmed().toLower();
    for (const DrawingUnit &unit : Units)
        if (wanted == QLatin1String(unit.name))
            return unit;
    return std::nullopt;
}

std::optional<DrawingUnit> UnitNumbered(int code)
{
    if (code < 1 || code > int(Units.size()))
        return std::nullopt;
    return Units[std::size_t(code - 1)];
}

QStringList UnitNames()
{
    QStringList names;
    for (const DrawingUnit &unit : Units)
        names << QLatin1String(unit.name);
    return names;
}

bool ParsePlotScale(const QString &text, double &scale)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    double paper = 0, drawing = 0;
    if (parts.size() != 2 || !ParseSettingNumber(parts[0], paper) || !ParseSettingNumber(parts[1], drawing))
        return false;
    if (!(paper > 0) || !(drawing > 0) || !std::isfinite(paper) || !std::isfinite(drawing))
        return false;
    scale = paper / drawing;
    return scale > 0 && std::isfinite(scale);
}

double PictureScale::pixelsPerMillimetre() const
{
    double s = 0;
    if (!ParseSettingNumber(multiplier, s) || !(s > 0) || !std::isfinite(s))
        return 0;
    const double perMillimetre = s / (unit.millimetres * plotScale);
    return std::isfinite(perMillimetre) ? perMillimetre : 0;
}

int PictureScale::dotsPerMetre() const
{
    const double perMetre = pixelsPerMillimetre() * 1000;
    if (!(perMetre > 0))
        return 0;
    return int(std::clamp(std::round(perMetre), 1.0, double(std::numeric_limits<int>::max())));
}

QString PictureScale::description() const
{
    QString source;
    switch (unitSource) {
    case UnitSource::Setting: source = QStringLiteral("as asked"); break;
    case UnitSource::Insunits: source = QStringLiteral("the drawing's $INSUNITS"); break;
    case UnitSource::Measurement: source = QStringLiteral("the drawing's $MEASUREMENT"); break;
    case UnitSource::Assumed: source = QStringLiteral("assumed: the drawing names none"); break;
    case UnitSource::Paper: source = QStringLiteral("the layout's paper"); break;
    }
    QString text = QStringLiteral("%1 unit %2 (%3), %4 dpi")
                       .arg(QLatin1String(unitSource == UnitSource::Paper ? "paper" : "drawing"), QLatin1String(unit.name), source)
                       .arg(pixelsPerMillimetre() * MillimetresPerInch, 0, 'g', 6);
    if (plotScale != 1)
        text += plotScale < 1 ? QStringLiteral(" at 1:%1").arg(1 / plotScale, 0, 'g', 6)
                              : QStringLiteral(" at %1:1").arg(plotScale, 0, 'g', 6);
    return text;
}

PictureScale ResolvePictureScale(const DrawingSettings &settings, const DrawingHeader &header)
{
    PictureScale scale;
    if (!settings.units.trimmed().isEmpty()) {
        const std::optional<DrawingUnit> unit = UnitNamed(settings.units);
        if (!unit)
            throw invalid(QStringLiteral("the unit \"%1\" is not one of %2")
                              .arg(settings.units, UnitNames().join(QStringLiteral(", "))));
        scale.unit = *unit;
        scale.unitSource = PictureScale::UnitSource::Setting;
    } else if (const std::optional<DrawingUnit> unit = UnitNumbered(header.insUnits)) {
        scale.unit = *unit;
        scale.unitSource = PictureScale::UnitSource::Insunits;
    } else if (header.measurement == 0 || header.measurement == 1) {
        scale.unit = *UnitNumbered(header.measurement == 0 ? 1 : 4);
        scale.unitSource = PictureScale::UnitSource::Measurement;
    }
    if (!settings.plotScale.trimmed().isEmpty() && !ParsePlotScale(settings.plotScale, scale.plotScale))
        throw invalid(QStringLiteral("the plot scale is written 1:K or K:1, with numbers greater than 0, not \"%1\"")
                          .arg(settings.plotScale));
    const bool byDpi = !settings.dpi.trimmed().isEmpty();
    if (!byDpi && scale.plotScale == 1) {
        scale.multiplier = settings.multiplier;
        return scale;
    }
    const double perUnit = byDpi ? positive(settings.dpi, "dpi") * scale.unit.millimetres / MillimetresPerInch
                                 : positive(settings.multiplier, "DXF multiplier");
    scale.multiplier = QString::number(perUnit * scale.plotScale, 'g', 17);
    scale.fromDpi = byDpi;
    return scale;
}

double PixelsPerMillimetre(const ConversionState &state) { return state.Scale.pixelsPerMillimetre(); }
