#pragma once

#include "canvas.h"
#include "conversion_state.h"
#include "drawing_mapping.h"
#include "dxf_reader.h"
#include "extrusion.h"
#include "line_weight.h"

#include <QByteArray>

#include <vector>

struct ConversionProgress;

// The fuzzer's instrumented build sets a lower budget, so that a dense array ends within its time limit.
#ifndef VANTOREL_BLOCK_BUDGET
#define VANTOREL_BLOCK_BUDGET 20'000'000
#endif

// What the expansion of block references shares through one pass.
struct BlockExpansion
{
    /// The most entities that references may draw in one pass, so that vast arrays stay bounded in time.
    static constexpr qint64 Budget = VANTOREL_BLOCK_BUDGET;
    /// How deep references may nest.
    static constexpr int MaxDepth = 16;

    std::vector<QByteArray> open; // the blocks being drawn, outermost first
    qint64 drawn = 0;             // entities drawn through references so far
    ConversionProgress *progress = nullptr; // asked for a cancel now and then
    int tables = 0;               // tables being drawn through their blocks, around the current entity
};

// The codes every entity may carry, whatever its kind.
struct EntityProperties
{
    QByteArray layer = QByteArrayLiteral("0"); // code 8
    bool invisible = false;  // code 60 = 1
    bool paperSpace = false; // code 67 = 1
    int color = 256;         // code 62: a colour number, 256 by layer, 0 by block; negative when its layer is off
    qint32 trueColor = -1;   // code 420, 0x00RRGGBB; -1 when it has none
    QByteArray linetype;     // code 6: a linetype's name, BYLAYER or BYBLOCK; empty: by layer
    double linetypeScale = 1; // code 48: its pattern this many times as long
    int lineWeight = -1;     // code 370: hundredths of a millimetre; -1 by layer, -2 by block, -3 the default
    Extrusion extrusion;     // codes 210, 220, 230
};

// What an entity handler works with during one pass: the open file, the
// shared state, the one mapping to the canvas, and the entity's common codes.
class EntityContext
{
public:
    EntityContext(DxfReader &reader, ConversionState &state, Canvas &canvas, DrawingMapping &map,
                  BlockExpansion &expansion);

    DxfReader &reader;
    ConversionState &state;
    Canvas &canvas;
    DrawingMapping &map;
    EntityProperties properties;
    BlockExpansion &expansion;
    QByteArray inheritedLayer; // inside a block: the reference's layer, which entities on layer 0 take
    Rgb inheritedColor;        // the colour that entities of colour 0 (by block) take: inside a block the
                               // reference's, at the top level the line colour
    QByteArray inheritedLinetype; // the linetype that entities by block take: inside a block the reference's
                                  // name, at the top level none (continuous)
    int inheritedLineWeight = DefaultLineWeight; // what entities by block take: the reference's, hundredths of a mm

    /// Starts a new entity: its common codes take their defaults.
    void begin();

    /// Reads the entity's next group code and value into `pair`; false, leaving the value unread, at code 0,
    /// where the next entity starts. Fails as the reader does.
    bool next(DxfPair &pair);

    /// Takes a common code (8, 60, 67, 62, 420, 6, 48, 370, 210, 220, 230) into the properties and returns true;
    /// false for any other code. Throws ConversionError(TypeMismatch) for a text where a number belongs.
    bool common(const DxfPair &pair);

    /// The entity's plane for coordinates written in it (circles, arcs, polylines, solids, hatches): its
    /// extrusion, the plane lifted by `elevation` drawing units along it.
    void useEntityPlane(double elevation = 0);

    /// True in the drawing pass.
    bool drawing() const { return state.Pass == 2; }

    /// True when the entity is not in the space being drawn: a paper-space entity seen from model space.
    bool otherSpace() const { return properties.paperSpace && !(state.Sheet && state.Sheet->paper); }
    /// True when `layer` (upper or any case) hides what is on it: off or frozen, or frozen in the viewport
    /// being drawn.
    bool layerHides(const QByteArray &layer) const;
    /// True when `layer` is frozen, everywhere or in the viewport being drawn.
    bool layerFrozen(const QByteArray &layer) const;

    /// The layer the entity shows on: its own, or the reference's where it is on layer 0 inside a block.
    const QByteArray &effectiveLayer() const;
    /// Tells the mapping again whether the entity shows (after geometry of another entity was handed on).
    void updateVisibility();
    /// The colour the entity shows in with the drawing's own colours (0x00BBGGRR): its true colour, else its
    /// colour number through the palette; by layer its layer's, by block inheritedColor; colour 7, a layer
    /// without a row and any number that names no colour give the line colour. Never fails.
    Rgb color() const;
    /// Tells the mapping again the entity's colour, in the drawing pass with the drawing's own colours.
    void updateColor()
    {
        if (state.DrawingColors && drawing())
            map.setColor(color());
    }
    /// The name of the linetype the entity is drawn in: its own, its layer's (by layer; also where it names
    /// none) or the reference's (by block); empty for none. Never fails.
    QByteArray linetypeName() const;
    /// The line weight the entity is drawn with, hundredths of a millimetre (0 the thinnest): its own, its
    /// layer's or the reference's; the default for DEFAULT, an unknown layer and a weight that is none; at most
    /// WidestLineWeight. Never fails.
    int lineWeight() const;
    /// Hands the mapping the entity's linetype, scaled, for the lines, arcs, circles, polylines, ellipses and
    /// curves it draws next; in the drawing pass only, when linetypes are drawn. Kinds that keep their lines
    /// continuous (text, hatches, fills, outlines) do not call it.
    void useLinetype();
    /// Tells the mapping again the entity's line weight in pixels, in the drawing pass when line weights show.
    void updateLineWeight();
    /// Records a note for a verbose report, once, in the measuring pass.
    void note(const QString &text);

    /// Inside a reference, counts the `pieces` that one entity draws (glyphs, pattern lines) against the
    /// budget as so many entities, the entity itself already counted; so that an array of a long text or a
    /// patterned hatch is bounded as one of many lines is.
    void countPieces(qint64 pieces)
    {
        if (!expansion.open.empty() && pieces > 1)
            expansion.drawn += pieces - 1;
    }
    /// Hands a text's shapes to the mapping, its glyphs counted as countPieces() says.
    void drawText(const TextShapes &shapes);

private:
    QByteArray m_layerSeen; // the last layer name read
};
