#pragma once

#include <QByteArray>

// What the HEADER section says that the reading of values needs.
struct DrawingHeader
{
    QByteArray version;  // $ACADVER, e.g. "AC1015"; empty when the file has no header
    QByteArray codePage; // $DWGCODEPAGE, e.g. "ANSI_1252"; empty when the file has no header
    double linetypeScale = 1;      // $LTSCALE: every linetype's pattern is this many times as long
    bool showsLineWeights = false; // $LWDISPLAY = 1: lines are shown as wide as their line weights
};
