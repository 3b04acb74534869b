#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QtGlobal>

#include <functional>

// A 24-bit colour written 0x00BBGGRR: red in the low byte, blue in the high one.
using Rgb = quint32;

/// The twips in one pixel; positions and sizes on the canvas are in twips (1/1440 inch).
inline constexpr double TwipsPerPixel = 15.0;

/// The canvas's design size, which is also the viewport's size, in twips.
inline constexpr float ViewportWidth = 10410.0f;
inline constexpr float ViewportHeight = 6525.0f;

/// The widest line a line weight draws, in pixels.
inline constexpr int MaxLineWeight = 32767;

/// The largest picture a conversion may make, in pixels. The fuzzing build lowers it.
#ifndef VANTOREL_MAX_CANVAS_SIDE
#define VANTOREL_MAX_CANVAS_SIDE 30000.0
#define VANTOREL_MAX_CANVAS_PIXELS 400.0e6
#endif
inline constexpr double MaxCanvasSide = VANTOREL_MAX_CANVAS_SIDE;
inline constexpr double MaxCanvasPixels = VANTOREL_MAX_CANVAS_PIXELS;
/// The longest side of a picture drawn in strips: its pixels stay exact in the canvas's single-precision twips.
inline constexpr double MaxStripSide = 1'000'000;

// The largest picture a canvas makes: a whole one within the sides and pixels, or one drawn in strips
// within what its file format holds.
struct CanvasLimit
{
    double side = MaxCanvasSide;
    double pixels = MaxCanvasPixels;
    // Why the picture file cannot hold a picture of width x height pixels, or an empty text; none when empty.
    std::function<QString(qint64 width, qint64 height)> refusal;
};

// The raster surface a drawing is drawn on. Coordinates are twips in single
// precision, origin at the top-left corner, y growing downward. Drawing
// outside the surface is clipped and never fails. All drawing uses the
// current foreground colour and draw width.
class Canvas
{
public:
    virtual ~Canvas();

    /// Fills the whole surface with the background colour.
    virtual void clear() = 0;
    /// Sets the background colour and fills the whole surface with it.
    virtual void setBackColor(Rgb color) = 0;
    /// Sets the colour of later drawing.
    virtual void setForeColor(Rgb color) = 0;
    /// Sets the pen width in pixels; throws ConversionError(InvalidSetting) below 1 or above 32767.
    virtual void setDrawWidth(int pixels) = 0;
    /// Sets the width in pixels of the lines, arcs, circles, polylines and dots that follow where it exceeds the
    /// draw width: they are drawn that wide, with round caps and joins. 0 (or anything up to the draw width)
    /// leaves them at the draw width; a width above MaxLineWeight is taken as MaxLineWeight. Never fails.
    virtual void setLineWeight(int pixels) = 0;

    /// The surface's size in twips, as the canvas holds it.
    virtual float width() const = 0;
    virtual float height() const = 0;
    /// Resizes the surface (twips); gained area shows the background colour.
    /// Throws ConversionError(TooLarge) beyond the canvas limit, before allocating.
    virtual void setWidth(float twips) = 0;
    virtual void setHeight(float twips) = 0;

    /// A dot centred on (x, y): one pixel at draw width 1, else a round dot of draw-width diameter.
    virtual void plotPoint(float x, float y) = 0;
    /// plotPoint() for each of `count` points (twips, each exactly a float), in order.
    virtual void plotPoints(const QPointF *points, qsizetype count);
    /// A straight segment from (x1, y1) to (x2, y2).
    virtual void drawLine(float x1, float y1, float x2, float y2) = 0;
    /// The outline of the circle with centre (x, y) and radius r.
    virtual void drawCircle(float x, float y, float r) = 0;
    /// The part of that circle running counter-clockwise on screen from `start` to `end`
    /// (radians, 0 pointing right, pi/2 up); an end below the start passes through 0.
    virtual void drawArc(float x, float y, float r, float start, float end) = 0;

    /// Straight segments through `count` points (twips), at the draw width.
    virtual void drawPolyline(const QPointF *points, qsizetype count) = 0;
    /// Fills the area that `path` (twips) encloses by its own fill rule, without an outline.
    virtual void fillPath(const QPainterPath &path) = 0;

    /// A picture of the whole surface, width() / 15 by height() / 15 pixels, recording the resolution.
    virtual QImage image() const = 0;
    /// The resolution that image() records, in pixels per metre; 0 leaves the image's default.
    virtual void setResolution(int dotsPerMetre) = 0;

    /// The largest picture this canvas makes; setWidth() and setHeight() refuse larger ones.
    virtual CanvasLimit sizeLimit() const { return {}; }
};

/// Pixels for a length in twips, as the raster canvas rounds it (halves to even, at least 1).
int TwipsToPixels(double twips);

/// Throws ConversionError(InvalidSetting) for a draw width below 1 or above 32767 pixels.
void CheckDrawWidth(double pixels);

/// True when a canvas of width x height twips is a positive size within `limit`.
bool CanvasSizeFits(double widthTwips, double heightTwips, const CanvasLimit &limit = {});

/// Throws ConversionError(TooLarge) when a canvas of width x height twips exceeds `limit`
/// or is not a positive, finite size. `advice`, when given, ends the message of a canvas beyond the
/// limit in place of the general advice to try a smaller multiplier or margin.
void CheckCanvasSize(double widthTwips, double heightTwips, const QString &advice = QString(),
                     const CanvasLimit &limit = {});
