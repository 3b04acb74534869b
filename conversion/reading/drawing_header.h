#pragma once

#include <QByteArray>

// What the HEADER section says that a conversion needs.
struct DrawingHeader
{
    QByteArray version;  // $ACADVER, e.g. "AC1015"; empty when the file has no header
    QByteArray codePage; // $DWGCODEPAGE, e.g. "ANSI_1252"; empty when the file has no header
    double linetypeScale = 1;      // $LTSCALE: every linetype's pattern is this many times as long
    // $PSLTSCALE = 1: in a layout's viewports, linetype patterns keep their paper length at any viewport
    // scale; 0: they are model lengths, scaled with the view.
    bool paperLinetypeScale = true;
    bool showsLineWeights = false; // $LWDISPLAY = 1: lines are shown as wide as their line weights
    int insUnits = 0;    // $INSUNITS: the drawing's unit by number, 0 when unitless or not given
    int measurement = -1; // $MEASUREMENT: 0 imperial, 1 metric; -1 when not given
    bool fillMode = true; // $FILLMODE: false draws solids and wide polylines as outlines
};
