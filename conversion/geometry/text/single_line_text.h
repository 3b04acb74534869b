#pragma once

#include "extrusion.h"
#include "text_decoder.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

// One TEXT, ATTRIB or ATTDEF entity's own data: a single line of text and
// where it stands.
struct SingleLineText
{
    enum class Kind { Text, Attribute, AttributeDefinition };

    /// An entity of the kind, whose text values `decoder` reads.
    explicit SingleLineText(Kind kind = Kind::Text, DxfTextDecoder decoder = {});

    /// The characters to draw: the value (the tag for an ATTDEF), decoded. Never fails.
    QString text() const;

    /// False for an attribute that its flags hide. A definition shows its tag whatever its flags say.
    bool visible() const { return kind != Kind::Attribute || !(attributeFlags & 1); }

    Kind kind;
    DxfTextDecoder decoder;
    std::string value;                    // code 1, bytes as in the file
    std::string tag;                      // code 2 (attributes)
    std::string style;                    // code 7: the STYLE table record's name
    QPointF insertion;                    // codes 10, 20: first alignment point, drawing units (entity plane)
    std::optional<QPointF> alignment;     // codes 11, 21: second alignment point, drawing units (entity plane)
    double height = 0;                    // code 40, drawing units; 0: the style's fixed height
    double rotationDegrees = 0;           // code 50, counter-clockwise
    std::optional<double> widthFactor;    // code 41; unset: the style's
    std::optional<double> obliqueDegrees; // code 51; unset: the style's
    std::optional<int> generation;        // code 71: 2 = backward, 4 = upside down; unset: the style's
    int horizontal = 0;                   // code 72: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
    int vertical = 0;                     // code 73 (TEXT) or 74 (attributes): 0 baseline, 1 bottom, 2 middle, 3 top
    int attributeFlags = 0;               // code 70 (attributes): 1 = invisible
    Extrusion extrusion;                  // codes 210, 220, 230: the normal of the entity's plane
};
