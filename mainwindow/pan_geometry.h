#pragma once

#include <QSizeF>
#include <QtGlobal>

// The arithmetic of panning and zooming the canvas, apart from any widget.
// Positions and bar values are in twips.

/// An arrow step of a scroll bar; a page step is the viewport's extent.
inline constexpr int ScrollArrowStep = 450;
/// The wheel's turn that makes one step of it (one notch of most mice), in eighths of a degree.
inline constexpr int WheelNotch = 120;
/// How much one notch of the wheel scrolls: three arrow steps, as the desktop's views do.
inline constexpr int WheelNotchStep = 3 * ScrollArrowStep;
/// How much one notch of Ctrl+wheel grows the multiplier (or shrinks it, turned the other way).
inline constexpr double ZoomPerNotch = 1.25;

/// How many movement events a drag counts before one scroll step; the step comes on the next.
inline constexpr int MovesPerScrollStep = 5;

/// The scroll distance for a pointer that moved from the recorded `last` to `now`
/// (twips): ten times the way back, so that the drawing follows the hand. Never fails.
double DragDisplacement(qint32 last, float now);

/// A bar's value after moving `value` by `delta` within 0 and `maximum`: rounded to the
/// nearest whole number (halves to even) inside the range, exactly an end outside it. Never fails.
int StepScrollValue(int value, double delta, int maximum);

/// A pointer coordinate (twips) as the pan state records it: rounded, halves to even,
/// and held within the 32-bit range. Never fails.
qint32 RecordedPosition(float twips);

/// The canvas's edge (twips) for a bar value: the canvas moves against its bar.
inline float CanvasEdgeForBar(int value) { return -float(value); }

/// A bar's value after the wheel turned by `eighths` (eighths of a degree, positive away from the
/// user: towards the start), within 0 and `maximum`. Never fails.
int WheelScrollValue(int value, int eighths, int maximum);

/// The multiplier after `notches` of Ctrl+wheel (positive: larger). Never fails.
double ZoomedMultiplier(double multiplier, int notches);

/// The bar value that keeps a point of the drawing at its place in the viewport while the canvas
/// changes under it: `before` and `after` are the point's distance from the canvas's edge (twips)
/// before and after, `value` the bar's value before. Within 0 and `maximum`; never fails.
int AnchoredScrollValue(int value, double before, double after, int maximum);

/// The multiplier at which a drawing whose extent at `multiplier` is `extent` (twips from the
/// origin) fills the viewport without passing it, cut to three significant digits; 0 for a drawing
/// with no extent. Never fails.
double FitMultiplier(double multiplier, QSizeF extent);
