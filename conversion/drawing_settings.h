#pragma once

#include "canvas.h"

#include <QString>

// The five settings a conversion reads, as their controls hold them: the
// texts are converted (and may fail) only when the conversion uses them.
struct DrawingSettings
{
    QString multiplier = QStringLiteral("17.8"); // pixels per drawing unit
    QString drawWidth = QStringLiteral("1");     // pixels
    QString margin = QStringLiteral("0");        // per cent of the canvas size before sizing
    Rgb lineColor = 0xFFFFFF;                    // 0x00BBGGRR
    Rgb backColor = 0x000000;                    // 0x00BBGGRR
    bool fit = false; // the picture holds just the drawing (and the margin around it), not the origin
    bool drawingColors = false; // each entity in its own colour (colour 7 and what has none in the line colour)
    QString layout; // the layout drawn, by name without regard to case; empty or "Model" for model space.
                    // In a layout the multiplier is pixels per paper unit.
};
