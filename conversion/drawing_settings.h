#pragma once

#include "canvas.h"
#include "layer_table.h"

#include <QString>

// The settings a conversion reads, as their controls hold them: the
// texts are converted (and may fail) only when the conversion uses them.
struct DrawingSettings
{
    QString multiplier = QStringLiteral("17.8"); // pixels per drawing unit
    QString dpi;       // pixels per inch of the drawing, in place of the multiplier; empty: the multiplier
    QString units;     // the drawing's unit by name ("mm", "in"...); empty: as its header says
    QString plotScale; // "1:K" or "K:1", applied to the multiplier or the dpi; empty: 1:1
    QString drawWidth = QStringLiteral("1");     // pixels
    QString margin = QStringLiteral("0");        // per cent of the canvas size before sizing
    Rgb lineColor = 0xFFFFFF;                    // 0x00BBGGRR
    Rgb backColor = 0x000000;                    // 0x00BBGGRR
    bool fit = false; // the picture holds just the drawing (and the margin around it), not the origin
    bool drawingColors = false; // each entity in its own colour (colour 7 and what has none in the line colour)
    bool linetypes = true;      // lines in their linetypes (dashed, dotted), not all continuous
    // Whether lines are as wide as their line weights: as the drawing says ($LWDISPLAY), always, or never.
    enum class LineWeights { Auto, On, Off };
    LineWeights lineWeights = LineWeights::Auto;
    LayerSwitches layerSwitches; // layers shown or hidden whatever the drawing says
    QString layout; // the layout drawn, by name without regard to case; empty or "Model" for model space.
                    // In a layout the multiplier is pixels per paper unit.
};
