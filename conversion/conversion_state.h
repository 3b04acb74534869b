#pragma once

#include "canvas.h"

#include <QString>

// What one conversion shares among the driver and the entity handlers. The
// main window owns one for the whole run; the converter makes one per file.
struct ConversionState
{
    QString DxfFileName;                // path of the drawing; a conversion runs only while it is set
    QString DxfMultiplier;              // pixels per drawing unit, the multiplier text as typed
    double MaxX = ViewportWidth;        // twips, the drawing's largest x so far
    double MaxY = ViewportHeight;       // twips, counted upward from the canvas's bottom edge
    int Pass = 0;                       // 1 while measuring, 2 while drawing
    float CanvasHeight = 0;             // twips, the base of the y flip in the drawing pass
    int DrawingReady = 0;               // 1 once a conversion has run both passes
};
