#pragma once

#include "extrusion.h"
#include "text_decoder.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

// One MTEXT entity's own group codes, taken pair by pair. The codes that
// every entity has (layer, colour, ...) are not its business.
class MTextEntity
{
public:
    /// An entity whose text values `decoder` reads.
    explicit MTextEntity(DxfTextDecoder decoder = {});

    /// Takes one group code and its value; returns false, changing nothing, for a code that is not
    /// the entity's own. Throws ConversionError(TypeMismatch) for a text where a number belongs,
    /// ConversionError(Overflow) for a flag out of the 32-bit range.
    bool take(int code, std::string_view value);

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

private:
    bool m_embedded = false; // after code 101: column and context data, whose codes mean other things
    bool m_columns = false;  // after code 75: the column settings, whose 50s are column heights
};
