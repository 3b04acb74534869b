#pragma once

#include "block_table.h"
#include "drawing_header.h"
#include "layer_table.h"
#include "linetype_table.h"
#include "layout_table.h"
#include "text_style.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

class DxfReader;

// What a drawing defines ahead of its entities: the HEADER variables, the
// tables and the block definitions. The measuring pass reads it; both passes
// look things up in it.
struct DrawingDefinitions
{
    DrawingHeader header;                           // the HEADER section's variables
    LayerTable layers;                              // the LAYER table
    LinetypeTable linetypes;                        // the LTYPE table
    QHash<QByteArray, TextStyle> textStyles;        // the STYLE table by name (upper case)
    QHash<QByteArray, QByteArray> textStyleHandles; // the STYLE table's names by handle (both upper case)
    QHash<QByteArray, double> arrowSizes; // the DIMSTYLE table: arrow size times scale, drawing units, by name (upper case)
    BlockTable blocks;                    // the BLOCKS section, and for layouts the active sheet's entities
    QHash<QByteArray, QByteArray> layerHandles; // the LAYER table's names by handle (handles upper case)
    QHash<QByteArray, QByteArray> blockRecords; // the BLOCK_RECORD table's block names by handle (upper case)
    std::vector<Layout> layouts;                // the OBJECTS section's LAYOUT objects, in file order
    qint64 entitiesOffset = -1;                 // the byte of the ENTITIES section's first type name; -1 unread
    qint64 entitiesLine = 0;                    // and its line
};

/// The HEADER section of the drawing at `path` alone, when it is the file's first section: what a
/// conversion needs before its passes. A file that cannot be read gives the defaults, leaving the pass
/// that follows to report what is wrong with it, at its place. Never fails.
DrawingHeader ReadHeaderSection(const QString &path);

/// The name under which the block table holds the active layout's sheet: the ENTITIES section's
/// paper-space entities (code 67 = 1), gathered as the text of a block.
inline constexpr std::string_view ActivePaperSpace = "*Paper_Space";

/// Reads the section `name` (HEADER, TABLES, BLOCKS or OBJECTS), whose name pair the reader has just taken, up to
/// its ENDSEC, into `definitions`, and returns true; returns false, reading nothing, for any other section.
/// The block definitions' texts are read again from the reader's file. Throws ConversionError as the
/// reader does, ConversionError(OpenFailed) when the file cannot be read again, ConversionError(TooLarge)
/// when the block definitions take more than BlockTable::MaxBytes.
bool ReadDefinitionSection(DxfReader &reader, std::string_view name, DrawingDefinitions &definitions);

/// Reads the ENTITIES section from its first type name on, up to its ENDSEC, keeping only where it starts
/// and its paper-space entities (code 67 = 1, with the vertices and attributes that follow them), whose
/// text becomes the block ActivePaperSpace. Throws as ReadDefinitionSection does.
void ReadPaperSpaceEntities(DxfReader &reader, DrawingDefinitions &definitions);

/// The layout names of `definitions`, Model first, then the sheets by tab order. Never fails.
QStringList LayoutNames(const DrawingDefinitions &definitions);

/// The layout named `name` without regard to case, or nullptr.
const Layout *FindLayout(const DrawingDefinitions &definitions, const QString &name);
