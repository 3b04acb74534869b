#pragma once

class DxfReader;

// An entity's extrusion direction (codes 210, 220, 230), the normal of the
// plane its own coordinates lie in. Only a normal pointing straight down is
// honoured: that is how a mirrored arc or ellipse is written, with its x axis
// turned round and its angles running clockwise on the drawing. A tilted
// normal is drawn as if it pointed up.
struct Extrusion
{
    double x = 0; // code 210
    double y = 0; // code 220
    double z = 1; // code 230

    /// Takes the value of code 210, 220 or 230 and returns true; returns false, reading nothing, for any
    /// other code. Throws ConversionError(TypeMismatch) for a text value.
    bool read(int code, DxfReader &reader);

    /// True when the normal points down within the arbitrary axis algorithm's 1/64: the entity's own
    /// x runs the other way from the drawing's.
    bool mirrors() const;
};
