#pragma once

#include "canvas.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

// The standard palette of DXF colour numbers (code 62 of entities and layers), written 0x00RRGGBB as
// DXF true colours (code 420) write them. 1 to 6 are red, yellow, green, cyan, blue and magenta; 7 is
// the line colour (white on a dark background, black on a light one); 8 and 9 are two greys. 10 to
// 249 run through 24 hues 15 degrees apart, starting at red, each in five shades from bright to dark,
// every shade at full and then at half saturation. 250 to 255 are a ramp of greys. 0 (by block) and
// 256 (by layer) name no colour; the table holds black for 0.
//
// Where published tables differ, this one follows those that most DXF readers carry: 8 and 9 are
// 808080 and C0C0C0 (some tables give 414141 and 808080); the five shades have the brightness 1,
// 0.65, 0.5, 0.3 and 0.15 (newer tables use other steps); each channel is 255 times its share,
// rounded down; and the ramp is 333333, 505050, 696969, 828282, BEBEBE, FFFFFF, which follows no rule.
namespace aci_detail {
// One channel of a colour of 10 to 249, by the hue-saturation-value rule in whole numbers: the hue in
// 15-degree steps, the brightness in twentieths, and `half` for half saturation. `channel` is 5 for
// red, 3 for green and 1 for blue.
constexpr quint32 shadeChannel(int channel, int hueStep, int brightness, bool half)
{
    const int k = (4 * channel + hueStep) % 24;            // where the hue stands for this channel, quarters of 60 degrees
    const int dark = std::max(0, std::min({k, 16 - k, 4})); // how far the channel is turned down, quarters
    const int saturation = half ? 1 : 2;                    // halves
    return quint32(255 * brightness * (8 - saturation * dark) / 160);
}

constexpr std::array<quint32, 256> makePalette()
{
    std::array<quint32, 256> palette{};
    constexpr int brightness[5] = {20, 13, 10, 6, 3}; // twentieths
    for (int hueStep = 0; hueStep < 24; ++hueStep)
        for (int shade = 0; shade < 10; ++shade) {
            const int b = brightness[shade / 2];
            const bool half = shade % 2 == 1;
            palette[std::size_t(10 + 10 * hueStep + shade)] = shadeChannel(5, hueStep, b, half) << 16 |
                                                              shadeChannel(3, hueStep, b, half) << 8 |
                                                              shadeChannel(1, hueStep, b, half);
        }
    // The primaries are the full colours of their hues: red 0, yellow 60, green 120 degrees, and so on.
    for (int number = 1; number <= 6; ++number)
        palette[std::size_t(number)] = palette[std::size_t(10 + 40 * (number - 1))];
    palette[7] = 0xFFFFFF;
    palette[8] = 0x808080;
    palette[9] = 0xC0C0C0;
    constexpr quint32 greys[6] = {0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
    for (int i = 0; i < 6; ++i)
        palette[std::size_t(250 + i)] = greys[i];
    return palette;
}
} // namespace aci_detail

/// The 256 colours of the colour numbers, 0x00RRGGBB.
inline constexpr std::array<quint32, 256> AciPalette = aci_detail::makePalette();

/// A colour written 0x00RRGGBB (a DXF true colour, a palette entry) as the canvas writes colours, 0x00BBGGRR.
constexpr Rgb FromTrueColor(quint32 rrggbb)
{
    return (rrggbb & 0xFF) << 16 | (rrggbb & 0xFF00) | (rrggbb >> 16 & 0xFF);
}

/// The canvas colour of colour number `number`; 7, and any number that names no colour of the palette
/// (0, 256, below 0 or above 256), gives `lineColor`. Never fails.
constexpr Rgb AciColor(int number, Rgb lineColor)
{
    if (number < 1 || number > 255 || number == 7)
        return lineColor;
    return FromTrueColor(AciPalette[std::size_t(number)]);
}
