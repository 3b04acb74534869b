#pragma once

struct ConversionState;

/// The line weight that DEFAULT (-3) stands for, hundredths of a millimetre.
inline constexpr int DefaultLineWeight = 25;
/// The widest line weight a drawing may give, hundredths of a millimetre; wider ones are taken as this.
inline constexpr int WidestLineWeight = 211;

/// Pixels of the picture per millimetre of the drawing, for widths given in millimetres such as line weights:
/// the multiplier over the millimetres in a drawing unit (taken as one millimetre). Throws
/// ConversionError(InvalidSetting) for a multiplier that is no number.
double PixelsPerMillimetre(const ConversionState &state);

/// The pixels a line weight of `hundredths` of a millimetre takes at `pixelsPerHundredth`: rounded, at most
/// the canvas's widest; 0 (the draw width) for the thinnest line, a scale that is no number above 0, or a
/// weight that is none (below 0). Never fails.
int LineWeightPixels(int hundredths, double pixelsPerHundredth);
