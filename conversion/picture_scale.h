#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct ConversionState;
struct DrawingHeader;
struct DrawingSettings;

// A length unit of drawings, numbered as $INSUNITS numbers it.
struct DrawingUnit
{
    int code = 4;            // $INSUNITS
    const char *name = "mm"; // as --units takes it
    double millimetres = 1;  // in one unit
};

/// The unit called `name` (case aside, blanks around it dropped); none for a name it does not know.
std::optional<DrawingUnit> UnitNamed(const QString &name);

/// The unit that $INSUNITS `code` names; none for 0 (unitless) and for numbers it does not know.
std::optional<DrawingUnit> UnitNumbered(int code);

/// The names UnitNamed() knows, in $INSUNITS order.
QStringList UnitNames();

/// Reads a plot scale written "A:B" (1:50, 2:1), both numbers above 0, as A / B: paper length per
/// drawing length. False for anything else.
bool ParsePlotScale(const QString &text, double &scale);

// How large a conversion draws the drawing, and what a pixel of its picture measures on paper.
struct PictureScale
{
    enum class UnitSource { Setting, Insunits, Measurement, Assumed, Paper };

    QString multiplier = QStringLiteral("17.8"); // pixels per drawing unit, the text the mapping reads
    DrawingUnit unit;                             // what one drawing unit measures
    UnitSource unitSource = UnitSource::Assumed;  // what said so
    double plotScale = 1;                         // paper length per drawing length: 1:50 is 0.02
    bool fromDpi = false;                         // the multiplier was made from a dpi
    bool chosen = false;                          // the multiplier was chosen to fit a size, not asked for

    /// Pixels per millimetre of paper: the multiplier over the millimetres a drawing unit takes on paper.
    /// 0 while the multiplier is no number above 0.
    double pixelsPerMillimetre() const;
    /// The picture's resolution as files record it, in pixels per metre, rounded, at least 1 and at most
    /// 2^31 - 1; 0 while the multiplier is no number above 0.
    int dotsPerMetre() const;
    /// The unit, what said so, and the dots per inch, as a note for the user: "drawing unit mm (the
    /// drawing's $INSUNITS), 452 dpi".
    QString description() const;
};

/// The scale that `settings` ask for, for a drawing whose HEADER says `header`. The unit is
/// settings.units, else $INSUNITS, else $MEASUREMENT (0 inch, 1 mm), else mm. The multiplier is
/// settings.dpi pixels per inch of the drawing when given, else settings.multiplier, times the plot scale
/// (settings.plotScale, 1:1 when empty); the multiplier's text is kept as typed when nothing changes it.
/// Throws ConversionError(InvalidSetting) for a dpi that is no number above 0, a unit it does not know, a
/// plot scale not written A:B, or a multiplier that a plot scale multiplies and that is no number above 0.
PictureScale ResolvePictureScale(const DrawingSettings &settings, const DrawingHeader &header);

/// Pixels per millimetre of paper in the conversion under way: what lineweights are measured by.
/// 0 while its multiplier is no number above 0.
double PixelsPerMillimetre(const ConversionState &state);
