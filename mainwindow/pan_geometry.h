#pragma once

#include <QtGlobal>

// The arithmetic of panning the canvas, apart from any widget. Positions and
// bar values are in twips.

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
