#include "aci_palette.h"
#include "convert_helper.h"

#include <gtest/gtest.h>

namespace {
TEST(AciPalette, KnownColours)
{
    const struct
    {
        int number;
        quint32 rgb;
    } known[] = {
        {1, 0xFF0000}, {2, 0xFFFF00}, {3, 0x00FF00}, {4, 0x00FFFF}, {5, 0x0000FF}, {6, 0xFF00FF},
        {7, 0xFFFFFF}, {8, 0x808080}, {9, 0xC0C0C0},
        // Hue 0 in its five shades, at full and at half saturation.
        {10, 0xFF0000}, {11, 0xFF7F7F}, {12, 0xA50000}, {13, 0xA55252}, {14, 0x7F0000},
        {15, 0x7F3F3F}, {16, 0x4C0000}, {17, 0x4C2626}, {18, 0x260000}, {19, 0x261313},
        // Hues between the primaries, 15 degrees a step.
        {20, 0xFF3F00}, {21, 0xFF9F7F}, {30, 0xFF7F00}, {40, 0xFFBF00}, {60, 0xBFFF00},
        {140, 0x00BFFF}, {160, 0x003FFF}, {200, 0xBF00FF}, {242, 0xA50029}, {249, 0x261317},
        // The grey ramp.
        {250, 0x333333}, {251, 0x505050}, {252, 0x696969}, {253, 0x828282}, {254, 0xBEBEBE}, {255, 0xFFFFFF},
    };
    for (const auto &k : known)
        EXPECT_EQ(AciPalette[std::size_t(k.number)], k.rgb) << "colour " << k.number;
}

TEST(AciPalette, CanvasColours)
{
    const Rgb line = 0x123456;
    EXPECT_EQ(AciColor(1, line), 0x0000FFu); // red, in the canvas's 0x00BBGGRR
    EXPECT_EQ(AciColor(30, line), 0x007FFFu);
    EXPECT_EQ(FromTrueColor(0xFF8000), 0x0080FFu);
    // 7 is the line colour; numbers that name no colour of the palette take it too.
    for (const int number : {7, 0, 256, 257, 1000, -1, -3})
        EXPECT_EQ(AciColor(number, line), line) << "colour " << number;
}

QByteArray line(const char *codes, int y)
{
    return "0\nLINE\n" + QByteArray(codes) + "10\n1\n20\n" + QByteArray::number(y) + "\n11\n9\n21\n" +
           QByteArray::number(y) + "\n";
}

// Five lines: red, red, green by its layer, green by number, red.
const QByteArray RunsOfColours = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nG\n70\n0\n62\n3\n"
                                 "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                                 line("8\n0\n62\n1\n", 1) + line("62\n1\n", 2) + line("8\nG\n", 3) +
                                 line("62\n3\n", 4) + line("62\n1\n", 5) + "0\nENDSEC\n0\nEOF\n";

std::vector<RecordingCanvas::Call> colourAndLineCalls(const Converted &c)
{
    std::vector<RecordingCanvas::Call> calls;
    for (const RecordingCanvas::Call &call : c.canvas.calls())
        if (call.op == QLatin1String("fore") || call.op == QLatin1String("line"))
            calls.push_back(call.op == QLatin1String("line") ? Rec("line", {}) : call);
    return calls;
}

TEST(DrawingColors, TheCanvasTakesAColourOnlyWhenItChanges)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.drawingColors = true;
    const Converted c = ConvertDxf(folder, RunsOfColours, settings);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    const float white = 0xFFFFFF, red = 0x0000FF, green = 0x00FF00;
    const std::vector<RecordingCanvas::Call> expected = {
        Rec("fore", {white}), Rec("fore", {red}), Rec("line", {}), Rec("line", {}), Rec("fore", {green}),
        Rec("line", {}), Rec("line", {}), Rec("fore", {red}), Rec("line", {}),
    };
    EXPECT_EQ(colourAndLineCalls(c), expected);
}

TEST(DrawingColors, LineColoursKeepOneColour)
{
    TestFolder folder;
    const Converted c = ConvertDxf(folder, RunsOfColours);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    const std::vector<RecordingCanvas::Call> expected = {Rec("fore", {float(0xFFFFFF)}), Rec("line", {}),
                                                         Rec("line", {}), Rec("line", {}), Rec("line", {}),
                                                         Rec("line", {})};
    EXPECT_EQ(colourAndLineCalls(c), expected);
}
} // namespace
