#pragma once

#include "block_table.h"
#include "drawing_header.h"
#include "layer_table.h"
#include "linetype_table.h"
#include "text_style.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <string_view>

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
    BlockTable blocks;                    // the BLOCKS section
};

/// The HEADER section of the drawing at `path` alone, when it is the file's first section: what a
/// conversion needs before its passes. A file that cannot be read gives the defaults, leaving the pass
/// that follows to report what is wrong with it, at its place. Never fails.
DrawingHeader ReadHeaderSection(const QString &path);

/// Reads the section `name` (HEADER, TABLES or BLOCKS), whose name pair the reader has just taken, up to
/// its ENDSEC, into `definitions`, and returns true; returns false, reading nothing, for any other section.
/// The block definitions' texts are read again from the reader's file. Throws ConversionError as the
/// reader does, ConversionError(OpenFailed) when the file cannot be read again, ConversionError(TooLarge)
/// when the block definitions take more than BlockTable::MaxBytes.
bool ReadDefinitionSection(DxfReader &reader, std::string_view name, DrawingDefinitions &definitions);
