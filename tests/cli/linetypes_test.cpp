#include "converter_run.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace {
// A DASHED line (a dash of 20, a gap of 10) 100 long from x = 0, 0.5 mm wide, in a drawing that shows line
// weights.
const QByteArray Dashed =
    "0\nSECTION\n2\nHEADER\n9\n$LWDISPLAY\n290\n1\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASHED\n70\n0\n72\n65\n73\n2\n40\n30\n49\n20\n49\n-10\n"
    "0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n6\nDASHED\n370\n50\n10\n0\n20\n0\n11\n100\n21\n0\n0\nENDSEC\n0\nEOF\n";

// The columns of the picture that hold ink, as runs, and the most rows a column holds.
struct Ink
{
    std::vector<std::pair<int, int>> columns;
    int thickest = 0;
};

Ink ink(const BmpPicture &pic)
{
    Ink out;
    for (int x = 0; x < pic.width; ++x) {
        int rows = 0;
        for (int y = 0; y < pic.height; ++y)
            rows += pic.at(x, y) != 0;
        out.thickest = std::max(out.thickest, rows);
        if (!rows)
            continue;
        if (!out.columns.empty() && out.columns.back().second == x - 1)
            out.columns.back().second = x;
        else
            out.columns.emplace_back(x, x);
    }
    return out;
}

TEST(Linetypes, SwitchesOnTheCommandLine)
{
    const struct
    {
        const char *name;
        QStringList options;
        int dashes;   // runs of ink along the line
        int thickest; // pixels across it
    } cases[] = {
        // At 1 pixel a unit, 0.5 mm lines are 0.5 pixels: the draw width.
        {"Default", {"-m", "1"}, 4, 1},
        {"LinetypesOff", {"-m", "1", "--linetypes", "off"}, 1, 1},
        // At 4 pixels a millimetre, 2 pixels.
        {"WeightsAsTheDrawingSays", {"-m", "4"}, 4, 2},
        {"WeightsOff", {"-m", "4", "--lineweights", "off"}, 4, 1},
        {"WeightsOn", {"-m", "4", "--lineweights", "on", "--linetypes", "off"}, 1, 2},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        TestFolder folder;
        const QString in = folder.write(QStringLiteral("dashed.dxf"), Dashed);
        const QString bmp = folder.path(QStringLiteral("dashed.bmp"));
        const ConverterRun run = RunConverter(k.options + QStringList{QStringLiteral("--fit"), QStringLiteral("-o"), bmp, in});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const Ink found = ink(ReadBmp(bmp));
        EXPECT_EQ(int(found.columns.size()), k.dashes);
        EXPECT_EQ(found.thickest, k.thickest);
    }
}
} // namespace
