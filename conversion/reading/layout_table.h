#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>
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
    double printScale = 1; // paper length per paper-space length: codes 142 / 143, or 147 when flag 16 of 70
                           // says a standard scale is used; 1 when they are no numbers above 0
};

// One LAYOUT object of the OBJECTS section.
struct Layout
{
    QByteArray name;        // code 1 after AcDbLayout
    QString title;          // the name read in the drawing's code page, once that is known; empty until then
    int tabOrder = 0;       // code 71; the model's is 0
    QByteArray blockRecord; // code 330 after AcDbLayout: the handle of its *Paper_Space block's record, upper case
    bool hasPlotSettings = false; // the paper size is given and positive
    PlotSettings plot;
};

/// Reads one LAYOUT object, after its type name, up to the next record. Fails as the reader does.
Layout ReadLayout(DxfReader &reader);

/// The paper of `layout` in paper-space units, as its plot settings place it (paper-space origin at the
/// printable area's lower-left corner plus the plot origin, turned by the plot rotation), at its print
/// scale: a sheet plotted at 1:2 covers twice the paper's size; an empty rectangle when it has no usable
/// plot settings. Never fails.
QRectF PaperRect(const Layout &layout);

/// The layout's name as text: its title, or else its bytes read as UTF-8.
QString LayoutTitle(const Layout &layout);

/// True for the layout that is the model space itself.
bool IsModelLayout(const Layout &layout);
