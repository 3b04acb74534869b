#include "handler_run.h"

#include <gtest/gtest.h>

namespace {
// Degrees to radians as the drawing takes them.
float radians(double degrees) { return float(degrees * 6.28318530717958 / 360); }

TEST(Circle, WorkedExample)
{
    // Centre (10, 5), radius 2 at 17.8: centre (2670, 1335) and radius 534 twips.
    HandlerRun run(DoCircle, "10\n10\n20\n5\n30\n0\n40\n2\n0\nLINE\n");
    EXPECT_EQ(run.canvas.drawing(), std::vector{Rec("circle", {2670, H - 1335, 534})});
    EXPECT_EQ(run.state.MaxX, 3204);
    EXPECT_EQ(run.state.MaxY, 1869);
    EXPECT_EQ(run.rest, QStringLiteral("LINE"));
}

TEST(Circle, RealValuesRoundedAfterScaling)
{
    // Radius 0.5 x 17.8 x 15 = 133.5 twips: 134 (a half to even); 45.5 degrees keeps its half.
    HandlerRun run(DoCircle, "10\n0.5\n20\n0.5\n40\n0.5\n100\nAcDbArc\n50\n45.5\n51\n300\n0\nLINE\n");
    EXPECT_EQ(run.canvas.drawing(), std::vector{Rec("arc", {134, H - 134, 134, radians(45.5), radians(300)})});
}

// An arc about (10, 5) of radius 2 at 17.8: centre (2670, 1335), radius 534 twips.
struct ArcCase
{
    const char *name;
    double start, end; // degrees
    double maxX, maxY; // what it offers, twips
};

TEST(Circle, ArcsRunCounterClockwiseAndOfferTheirExtremes)
{
    const double sin60 = 0.8660254037844386;
    const ArcCase cases[] = {
        {"0 to 90", 0, 90, 3204, 1869},
        {"90 to 0: three quarters", 90, 0, 3204, 1869},
        {"180 to 270: neither 0 nor 90", 180, 270, 2670, 1335},
        {"120 to 200", 120, 200, 2670 - 534 / 2.0, 1335 + 534 * sin60},
        {"300 to 60: through 0", 300, 60, 3204, 1335 + 534 * sin60},
    };
    EXPECT_EQ(radians(90), 1.570796326794895f);
    for (const ArcCase &c : cases) {
        SCOPED_TRACE(c.name);
        HandlerRun run(DoCircle, "10\n10\n20\n5\n30\n0\n40\n2\n100\nAcDbArc\n50\n" + QByteArray::number(c.start) +
                                     "\n51\n" + QByteArray::number(c.end) + "\n0\nLINE\n");
        EXPECT_EQ(run.canvas.drawing(),
                  std::vector{Rec("arc", {2670, H - 1335, 534, radians(c.start), radians(c.end)})});
        EXPECT_NEAR(run.state.MaxX, c.maxX, 1e-9);
        EXPECT_NEAR(run.state.MaxY, c.maxY, 1e-9);
        EXPECT_EQ(run.rest, QStringLiteral("LINE"));
    }
}

TEST(Circle, MirroredArcIsDrawnWhereTheDrawingShowsIt)
{
    // A normal pointing down turns the arc's own x round: centre x -10, and
    // the arc from 0 to 90 degrees of its own becomes 90 to 180 on the drawing.
    HandlerRun run(DoCircle, "10\n10\n20\n5\n40\n2\n210\n0\n220\n0\n230\n-1\n100\nAcDbArc\n50\n0\n51\n90\n0\nLINE\n");
    EXPECT_EQ(run.canvas.drawing(), std::vector{Rec("arc", {-2670, H - 1335, 534, 1.570796326794895f, 3.14159265358979f})});
    EXPECT_NEAR(run.state.MaxY, 1869, 1e-9);
    // A whole circle keeps its shape.
    HandlerRun circle(DoCircle, "10\n10\n20\n5\n40\n2\n210\n0\n220\n0\n230\n-1\n0\nLINE\n");
    EXPECT_EQ(circle.canvas.drawing(), std::vector{Rec("circle", {-2670, H - 1335, 534})});
}

TEST(Circle, EntityAfterACircleIsDrawn)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, EntitiesDxf("0\nCIRCLE\n5\nA1\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n"
                                                 "10\n10\n20\n5\n30\n0\n40\n2\n"
                                                 "0\nLINE\n5\nA2\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbLine\n"
                                                 "10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                                                 "0\nELLIPSE\n100\nAcDbEllipse\n10\n1\n20\n1\n11\n0.1\n21\n0\n40\n1\n"
                                                 "41\n0\n42\n6.283185307179586\n"));
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    const auto drawn = c.canvas.drawing();
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].op, QStringLiteral("circle"));
    EXPECT_EQ(drawn[1].op, QStringLiteral("line"));
    EXPECT_EQ(drawn[2].op, QStringLiteral("point")); // the ellipse's first dot
}

TEST(Circle, DrawingOfArcsOnlyIsSizedToHoldThem)
{
    TestFolder folder;
    DrawingSettings one;
    one.multiplier = QStringLiteral("1");
    // Centre (700, 500), radius 100: the arc from 0 to 90 degrees reaches x 800 and y 600 units.
    Converted c = ConvertDxf(folder, EntitiesDxf("0\nARC\n100\nAcDbCircle\n10\n700\n20\n500\n40\n100\n100\nAcDbArc\n"
                                                 "50\n0\n51\n90\n"),
                             one);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.state.MaxX, 12000);
    EXPECT_EQ(c.state.MaxY, 9000);
    EXPECT_EQ(c.canvas.width(), 12080.0f);
    EXPECT_EQ(c.canvas.height(), 9080.0f);
    EXPECT_EQ(c.canvas.drawing(), std::vector{Rec("arc", {10500, 9080 - 7500, 1500, 0, 1.570796326794895f})});
}
} // namespace

namespace {
TEST(Circle, RadiusZeroDrawsNothingAndReachesNothing)
{
    // A point, not a curve: nothing drawn, and neither MaxX nor the extent that --fit follows grows.
    const struct
    {
        const char *name;
        QByteArray codes;
    } cases[] = {
        {"circle", "10\n0\n20\n0\n40\n0\n0\nLINE\n"},
        {"arc", "10\n0\n20\n0\n40\n0\n100\nAcDbArc\n50\n0\n51\n90\n0\nLINE\n"},
        {"negative zero far away", "10\n-500\n20\n-500\n40\n-0.0\n0\nLINE\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HandlerRun run(DoCircle, c.codes);
        EXPECT_TRUE(run.canvas.drawing().empty());
        EXPECT_TRUE(run.state.Extent.empty());
        EXPECT_EQ(run.state.MaxX, -std::numeric_limits<double>::infinity());
        EXPECT_EQ(run.rest, QStringLiteral("LINE"));
    }
}
} // namespace
