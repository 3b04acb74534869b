#include "converter_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace {
QByteArray line(const QByteArray &codes, int y)
{
    return "0\nLINE\n" + codes + "10\n1\n20\n" + QByteArray::number(y) + "\n11\n11\n21\n" + QByteArray::number(y) +
           "\n";
}

// Eight lines from x = 1 to 11, one at each y from 1 to 8, each coloured another way. Layer GREEN is colour
// 3; layer ORANGE is colour 30 with the true colour FF8000. The reference of block B is colour 5 on layer
// GREEN: its lines take 5 by block, GREEN's colour on layer 0 by layer, and keep their own colour 6.
const QByteArray Colours =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
    "0\nLAYER\n2\nGREEN\n70\n0\n62\n3\n0\nLAYER\n2\nORANGE\n70\n0\n62\n30\n420\n16744448\n"
    "0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n70\n0\n" +
    line("8\n0\n62\n0\n", 3) + line("8\n0\n", 2) + line("8\n0\n62\n6\n", 1) +
    "0\nENDBLK\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n" +
    line("8\n0\n62\n1\n", 1) + line("8\nGREEN\n", 2) + line("8\n0\n420\n3368652\n", 3) + line("8\n0\n62\n7\n", 4) +
    line("8\nORANGE\n", 5) + "0\nINSERT\n8\nGREEN\n62\n5\n2\nB\n10\n0\n20\n5\n" + "0\nENDSEC\n0\nEOF\n";

TEST(Colors, EachEntityInItsOwnColourOrAllInTheLineColour)
{
    const std::uint32_t line = 0xC0C0C0, back = 0x000000;
    const struct
    {
        const char *name;
        QStringList options;
        std::uint32_t byRow[8]; // the colour of the line at y = 1 to 8
    } cases[] = {
        {"Drawing",
         {"--colors", "drawing"},
         {0xFF0000,    // colour 1
          0x00FF00,    // by layer GREEN
          0x3366CC,    // true colour
          line,        // colour 7
          0xFF8000,    // by layer ORANGE, its true colour
          0xFF00FF,    // in the block: colour 6
          0x00FF00,    // in the block, on layer 0 by layer: the reference's layer
          0x0000FF}},  // in the block, by block: the reference's colour 5
        {"Line", {"--colors", "line"}, {line, line, line, line, line, line, line, line}},
        {"LineByDefault", {}, {line, line, line, line, line, line, line, line}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        TestFolder folder;
        const QString in = folder.write(QStringLiteral("colours.dxf"), Colours);
        const QString bmp = folder.path(QStringLiteral("colours.bmp"));
        const ConverterRun run = RunConverter(k.options + QStringList{QStringLiteral("--fit"), QStringLiteral("-m"),
                                                                      QStringLiteral("2"), QStringLiteral("--line-color"),
                                                                      QStringLiteral("#C0C0C0"), QStringLiteral("-o"),
                                                                      bmp, in});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // 10 x 7 units at 2 pixels a unit, two pixels all round; y = 8 is the top row but two.
        const BmpPicture pic = ReadBmp(bmp);
        ASSERT_EQ(pic.width, 24);
        ASSERT_EQ(pic.height, 18);
        for (int py = 0; py < pic.height; ++py)
            for (int px = 0; px < pic.width; ++px) {
                const int y = 8 - (py - 2) / 2;
                const bool onLine = px >= 2 && px <= 22 && py >= 2 && py <= 16 && py % 2 == 0;
                EXPECT_EQ(pic.at(px, py), onLine ? k.byRow[y - 1] : back) << px << ", " << py;
            }
    }
}
} // namespace
