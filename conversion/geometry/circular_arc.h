#pragma once

/// The angle swept counter-clockwise from `start` to `end` (radians, any number of turns), in (0, 2 pi]:
/// equal ends, or an end a whole turn or more past the start, make the whole turn.
double ArcSweep(double start, double end);

/// Whether `angle` lies on the way counter-clockwise from `start` to `end` (radians, any number of turns),
/// as ArcSweep measures the way.
bool ArcPasses(double start, double end, double angle);

// A circular arc as the drawing shows it (y up), in twips, running
// counter-clockwise from `start` to `end` (radians). Equal angles make the
// whole circle, as the canvas draws them.
struct CircularArc
{
    double cx = 0;    // centre, twips
    double cy = 0;    // centre, twips counted upward from the canvas's bottom edge
    double r = 0;     // radius, twips
    double start = 0; // radians, counter-clockwise from the direction of growing x
    double end = 0;   // radians

    /// The arc that a polyline bulge makes from (x0, y0) to (x1, y1) (twips, y up); the bulge is the tangent
    /// of a quarter of the included angle, negative for clockwise. Returns false when the segment is straight:
    /// a bulge of 0, coincident ends, or an arc so flat that single precision could not place it on its ends.
    static bool fromBulge(double x0, double y0, double x1, double y1, double bulge, CircularArc &arc);

    /// What the arc reaches (twips, y up): minimum x, minimum y, maximum x, maximum y; the circle's own
    /// where the arc passes 0, pi / 2, pi and 3 pi / 2, else its ends'.
    void reach(double out[4]) const;
};
