#pragma once

#include "canvas.h"

// An ellipse in pixels of the drawing (drawing units times the multiplier, y up), as if its major axis lay along x.
struct Ellipse
{
    double cx, cy; // centre
    double a, b;   // major and minor radius
};

/// Plots the ellipse `e`, turned by `theta` (radians), as dots between the start and end parameters (radians,
/// counter-clockwise from the major axis; clockwise when `mirrored`), onto `canvas`, whose height is `top` pixels
/// (y is flipped about it). Only the dots that can reach the canvas are computed. Never fails.
void PlotEllipseDots(Canvas &canvas, double top, const Ellipse &e, double theta, double startParameter,
                     double endParameter, bool mirrored);
