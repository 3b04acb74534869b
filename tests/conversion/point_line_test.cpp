#include "handler_run.h"

#include <gtest/gtest.h>

namespace {
TEST(Point, WorkedExample)
{
    HandlerRun run(DoPoint, "10\n5\n20\n3\n30\n0\n");
    EXPECT_EQ(run.canvas.drawing(), std::vector{Rec("point", {1320, 5739})});
    EXPECT_DOUBLE_EQ(run.state.MaxX, 1320);
    EXPECT_NEAR(run.state.MaxY, 786, 1e-9);
    EXPECT_EQ(run.rest, QStringLiteral("EOF")); // the whole entity is read, up to the next group code 0
}

TEST(Point, OriginLandsJustOutsideTheCanvas)
{
    HandlerRun run(DoPoint, "10\n0\n20\n0\n30\n0\n");
    EXPECT_EQ(run.canvas.drawing(), std::vector{Rec("point", {-15, 6540})});
}

TEST(Point, ReadsPairsSoValuesAreNeverCodes)
{
    // A z of 30 and a thickness of 20 are values, not codes.
    HandlerRun run(DoPoint, "39\n20\n10\n5\n20\n3\n30\n30\n");
    EXPECT_EQ(run.canvas.drawing(), std::vector{Rec("point", {1320, 5739})});
    EXPECT_EQ(run.rest, QStringLiteral("EOF"));
}

TEST(Point, StopsAtTheNextEntity)
{
    HandlerRun run(DoPoint, "10\n5\n20\n3\n0\nLINE\n");
    EXPECT_EQ(run.canvas.drawing(), std::vector{Rec("point", {1320, 5739})});
    EXPECT_EQ(run.rest, QStringLiteral("LINE"));
}

TEST(Line, RoundsAfterScaling)
{
    HandlerRun run(DoLine, "10\n10.4\n20\n0.6\n30\n0\n11\n2.5\n21\n3.5\n31\n0\n");
    // 10.4 x 17.8 x 15 = 2776.8; 0.6 -> 160.2; 2.5 -> 667.5 (even: 668); 3.5 -> 934.5000000000001.
    EXPECT_EQ(run.canvas.drawing(), std::vector{Rec("line", {2777, 6525 - 160, 668, 6525 - 935})});
    EXPECT_EQ(run.state.MaxX, 2777);
    EXPECT_EQ(run.state.MaxY, 935);
    EXPECT_EQ(run.rest, QStringLiteral("EOF"));
}

TEST(Line, ZValuesThatLookLikeCodesDoNotShiftTheReading)
{
    HandlerRun run(DoLine, "10\n1\n20\n2\n30\n31\n11\n3\n21\n4\n31\n10\n", "1");
    EXPECT_EQ(run.canvas.drawing(), std::vector{Rec("line", {15, 6525 - 30, 45, 6525 - 60})});
    EXPECT_EQ(run.rest, QStringLiteral("EOF"));
}

TEST(Line, TwoDimensionalLineStopsAtTheNextEntity)
{
    HandlerRun run(DoLine, "10\n1\n20\n2\n11\n3\n21\n4\n0\nENDSEC\n", "1");
    EXPECT_EQ(run.canvas.drawing().size(), 1u);
    EXPECT_EQ(run.rest, QStringLiteral("ENDSEC"));
}

TEST(Line, MeasuresInBothPasses)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, EntitiesDxf("0\nLINE\n100\nAcDbLine\n10\n0\n20\n0\n30\n0\n11\n1000.1\n21\n10\n31\n0\n"));
    ASSERT_FALSE(c.error);
    // round(1000.1 x 17.8 x 15) = 267027 twips, plus the 80-twip allowance.
    EXPECT_EQ(c.state.MaxX, 267027);
    EXPECT_EQ(c.canvas.width(), 267107.0f);
    EXPECT_EQ(c.canvas.drawing(), std::vector{Rec("line", {0, c.canvas.height(), 267027, c.canvas.height() - 2670})});
}

TEST(Line, OverflowEndsTheConversionWithItsLine)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, EntitiesDxf("0\nLINE\n100\nAcDbLine\n10\n1e308\n20\n0\n11\n1\n21\n1\n31\n0\n"));
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->kind(), ConversionError::Kind::Overflow);
    EXPECT_EQ(c.error->line(), 6); // where the entity starts
}

TEST(Line, CommasInsideValueLinesNeverShiftThePairs)
{
    // A layer name and an extended-data text with commas, and a quoted value.
    HandlerRun run(DoLine, "8\nWalls, exterior\n10\n1\n20\n2\n1000\nA=1,B=2,C\n1000\n\"q\n11\n3\n21\n4\n31\n0\n", "1");
    EXPECT_EQ(run.canvas.drawing(), std::vector{Rec("line", {15, 6525 - 30, 45, 6525 - 60})});
    EXPECT_EQ(run.rest, QStringLiteral("EOF"));
}

TEST(Line, InvalidGroupCodeNamesItsLine)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, EntitiesDxf("0\nLINE\n100\nAcDbLine\n10\n1\nAcDbLine\n"));
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->kind(), ConversionError::Kind::BadFile);
    EXPECT_EQ(c.error->line(), 11);
}
} // namespace
