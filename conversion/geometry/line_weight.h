#pragma once

struct ConversionState;

/// The line weight that DEFAULT (-3) stands for, hundredths of a millimetre.
inline constexpr int DefaultLineWeight = 25;
/// The widest line weight a drawing may give, hundredths of a millimetre; wider ones are taken as this.
inline constexpr int WidestLineWeight = 211;

/// The pixels a line weight of `hundredths` of a millimetre takes at `pixelsPerHundredth`: rounded, at most
/// the canvas's widest; 0 (the draw width) for the thinnest line, a scale that is no number above 0, or a
/// weight that is none (below 0). Never fails.
int LineWeightPixels(int hundredths, double pixelsPerHundredth);
