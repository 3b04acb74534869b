#pragma once

#include "extrusion.h"
#include "text_decoder.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// One MTEXT entity's own data: a text of several lines and paragraphs, with
// its inline formatting codes, and where it stands.
struct MultiLineText
{
    /// An entity whose text values `decoder` reads.
    explicit MultiLineText(DxfTextDecoder decoder = {}) : decoder(std::move(decoder)) {}

    /// The whole text with its inline codes (the code 3 pieces, then code 1), decoded. Never fails.
    QString text() const { return decoder.decode(value); }

    DxfTextDecoder decoder;
    std::string value;                 // codes 3 then 1, joined in file order, bytes as in the file
    std::string style;                 // code 7: the STYLE table record's name
    QPointF insertion;                 // codes 10, 20, drawing units
    double height = 0;                 // code 40: the starting height, drawing units; 0: the style's
    double referenceWidth = 0;         // code 41: the width lines wrap at, drawing units; 0: no wrapping
    int attachment = 1;                // code 71: 1 top left ... 9 bottom right, row by row
    std::optional<QPointF> direction;  // codes 11, 21: the text's x direction; wins over code 50
    double rotationDegrees = 0;        // code 50, counter-clockwise; files write degrees, as for TEXT
    double lineSpacing = 1;            // code 44: the factor on the standard line spacing
    Extrusion extrusion;               // codes 210, 220, 230: the normal of the entity's plane
};
