#pragma once

#include "canvas.h"
#include "drawing_definitions.h"
#include "drawing_extent.h"
#include "pattern_text.h"
#include "picture_scale.h"
#include "layout_viewport.h"
#include "text_decoder.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class FontLibrary;
class OutlineCapture;

// While a layout's sheet is drawn: what its passes share with the entity handlers.
struct SheetPass
{
    bool paper = true;                     // reading the sheet's own entities, not model space through a viewport
    std::vector<LayoutViewport> viewports; // the sheet's VIEWPORT entities, gathered in its measuring pass
    int viewportsRead = 0;                 // in the pass under way
    QSet<QByteArray> frozenLayers;         // upper-case names of the layers frozen in the viewport being drawn
    double patternScale = 1;               // what model space's linetype patterns are multiplied by in that viewport
    OutlineCapture *capture = nullptr;     // keeps the clip boundaries, while the sheet is drawn
};

// The texts of linetypes, laid out once with one font library, by linetype name (upper case).
struct LinetypeTextCache
{
    std::shared_ptr<FontLibrary> fonts; // what their glyphs belong to, held so that it outlives them; another
                                        // library makes them anew
    QHash<QByteArray, SharedPatternTexts> byName;
};

// What one conversion shares among the driver and the entity handlers. The
// main window owns one for the whole run; the converter makes one per file.
struct ConversionState
{
    QString DxfFileName;                // path of the drawing; a conversion runs only while it is set
    QString DxfMultiplier;              // pixels per drawing unit, the multiplier text as typed or as the dpi made it
    PictureScale Scale;                 // the drawing's unit, the plot scale and the multiplier they make
    double MaxX = ViewportWidth;        // twips, the drawing's largest x so far
    double MaxY = ViewportHeight;       // twips, counted upward from the canvas's bottom edge
    int Pass = 0;                       // 1 while measuring, 2 while drawing
    float CanvasHeight = 0;             // twips, the base of the y flip in the drawing pass
    int DrawingReady = 0;               // 1 once a conversion has run both passes
    Rgb LineColor = 0xFFFFFF;           // 0x00BBGGRR, the line colour setting of the conversion under way
    bool DrawingColors = false;         // each entity in its own colour, not all in the line colour

    // What the measuring pass learns for the drawing pass.
    DrawingDefinitions Definitions;     // the header, the tables and the blocks
    bool DrawLinetypes = true;          // lines in their linetypes, not all continuous
    double LineWeightScale = 0;         // pixels per hundredth of a millimetre of line weight in the drawing
                                        // pass; 0: every line at the draw width
    DxfTextDecoder TextDecoder;         // reads text values in the encoding the header names
    std::shared_ptr<FontLibrary> Fonts; // one per conversion, kept through both passes so that each glyph is built once
    LinetypeTextCache LinetypeTexts;    // what linetypes carry, laid out with Fonts
    DrawingExtent Extent;               // what the shown entities reach, twips, y up, before the shift
    double ShiftX = 0;                  // twips added to every x in the drawing pass
    double ShiftY = 0;                  // twips added to every y (upward) in the drawing pass
    QMap<QByteArray, qint64> SkippedKinds; // entity kinds read but not drawn, with their counts
    QStringList Notes;                  // what was left out and why, each once, for a verbose report
    SheetPass *Sheet = nullptr;         // while a layout is drawn; null for model space
};
