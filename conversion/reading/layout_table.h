#pragma once

#include <QByteArray>
#include <QRectF>
#include <QStringList>

#include <vector>

class DxfReader;

// A layout's plot settings: the sheet its paper-space entities are plotted on.
struct PlotSettings
{
    double paperWidth = 0, paperHeight = 0; // codes 44, 45: the physical paper, millimetres
    double margins[4] = {0, 0, 0, 0};       // codes 40-43: unprintable left, bottom, right, top, millimetres
    double originX = 0, originY = 0;        // codes 46, 47: the plot origin's offset, millimetres
    int paperUnits = 1;                     // code 72: 0 inches, 1 millimetres, 2 pixels
    int rotation = 0;                       // code 73: quarter turns counter-clockwise, 0 to 3
};

// One LAYOUT object of the OBJECTS section.
struct Layout
{
    QByteArray name;        // code 1 after AcDbLayout
    int tabOrder = 0;       // code 71; the model's is 0
    QByteArray blockRecord; // code 330 after AcDbLayout: the handle of its *Paper_Space block's record, upper case
    bool hasPlotSettings = false; // the paper size is given and positive
    PlotSettings plot;
};

/// Reads one LAYOUT object, after its type name, up to the next record. Fails as the reader does.
Layout ReadLayout(DxfReader &reader);

/// The paper of `layout` in paper-space units, as its plot settings place it (paper-space origin at the
/// printable area's lower-left corner plus the plot origin, turned by the plot rotation); an empty
/// rectangle when it has no usable plot settings. Never fails.
QRectF PaperRect(const Layout &layout);

/// True for the layout that is the model space itself.
bool IsModelLayout(const Layout &layout);
