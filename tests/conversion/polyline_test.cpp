#include "handler_run.h"

#include <gtest/gtest.h>

namespace {
// At multiplier 1 a drawing unit is 15 twips.
QByteArray square(int flags)
{
    // Count, flags and constant width ahead; widths and vertex identifiers on
    // each vertex; the extrusion after them: none of it is a vertex. The widths
    // are 0, so the outline is a line.
    return "90\n4\n70\n" + QByteArray::number(flags) +
           "\n43\n0\n"
           "10\n0\n20\n0\n40\n0\n41\n0\n91\n10\n"
           "10\n10\n20\n0\n91\n20\n"
           "10\n10\n20\n10\n"
           "10\n0\n20\n10\n40\n0\n41\n0\n"
           "210\n0.0\n220\n0.0\n230\n1.0\n0\nLINE\n";
}

TEST(Polyline, ClosedSquareHasFourSegments)
{
    HandlerRun run(DoPolyline, square(1), "1");
    EXPECT_EQ(run.canvas.drawing(), (std::vector{Rec("line", {0, H, 150, H}), Rec("line", {150, H, 150, H - 150}),
                                                 Rec("line", {150, H - 150, 0, H - 150}),
                                                 Rec("line", {0, H - 150, 0, H})}));
    EXPECT_EQ(run.state.MaxX, 150);
    EXPECT_EQ(run.state.MaxY, 150);
    EXPECT_EQ(run.rest, QStringLiteral("LINE")); // code 0 taken, the next entity left for the driver
}

TEST(Polyline, OpenPolylineHasNoClosingSegment)
{
    HandlerRun run(DoPolyline, square(128), "1"); // bit 1 clear; 128 is the linetype flag
    EXPECT_EQ(run.canvas.drawing(), (std::vector{Rec("line", {0, H, 150, H}), Rec("line", {150, H, 150, H - 150}),
                                                 Rec("line", {150, H - 150, 0, H - 150})}));
}

TEST(Polyline, VerticesAreNotRoundedToWholeTwips)
{
    // 10.4 x 17.8 x 15 = 2776.8 twips.
    HandlerRun run(DoPolyline, "10\n10.4\n20\n0.6\n10\n0\n20\n0\n0\nENDSEC\n");
    const auto drawn = run.canvas.drawing();
    ASSERT_EQ(drawn.size(), 1u);
    const std::vector<float> &args = drawn[0].args;
    EXPECT_EQ(args[0], float(10.4 * 17.8 * 15));
    EXPECT_EQ(args[1], float(6525 - 0.6 * 17.8 * 15));
    EXPECT_DOUBLE_EQ(run.state.MaxX, 10.4 * 17.8 * 15);
}

// A segment of 10 units along x from (0, 0), with a bulge on its first vertex.
struct BulgeCase
{
    const char *name;
    const char *bulge;
    std::vector<float> arc; // centre, radius, start and end angle
    double maxX, maxY;      // twips
};

TEST(Polyline, BulgedSegmentsAreArcs)
{
    const float pi = 3.14159265358979f; // ArcTangent's
    const BulgeCase cases[] = {
        // Counter-clockwise from (0, 0) to (10, 0): the lower half.
        {"half, counter-clockwise", "1", {75, H, 75, pi, 0}, 150, 0},
        // Clockwise: the upper half, drawn counter-clockwise from its far end; its top is measured.
        {"half, clockwise", "-1", {75, H, 75, 0, pi}, 150, 75},
        // tan(22.5 degrees): a quarter circle about (5, -5) units, clockwise over the top.
        {"quarter, clockwise", "-0.41421356237309503", {75, H + 75, 106.066017f, pi / 4, 3 * pi / 4}, 150, 31.066017},
    };
    for (const BulgeCase &c : cases) {
        SCOPED_TRACE(c.name);
        HandlerRun run(DoPolyline, QByteArray("10\n0\n20\n0\n42\n") + c.bulge + "\n10\n10\n20\n0\n0\nLINE\n", "1");
        const auto drawn = run.canvas.drawing();
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].op, QStringLiteral("arc"));
        ASSERT_EQ(drawn[0].args.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_NEAR(drawn[0].args[i], c.arc[i], 1e-3) << i;
        EXPECT_NEAR(run.state.MaxX, c.maxX, 1e-6);
        EXPECT_NEAR(run.state.MaxY, c.maxY, 1e-6);
    }
}

TEST(Polyline, LastVertexBulgeBendsTheClosingSegment)
{
    // Two vertices, closed, both bulged: a full circle of two halves.
    HandlerRun run(DoPolyline, "70\n1\n10\n0\n20\n0\n42\n1\n10\n10\n20\n0\n42\n1\n0\nLINE\n", "1");
    const auto drawn = run.canvas.drawing();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].op, QStringLiteral("arc"));
    EXPECT_EQ(drawn[1].op, QStringLiteral("arc"));
    EXPECT_FLOAT_EQ(drawn[1].args[3], 0);                   // from the right
    EXPECT_FLOAT_EQ(drawn[1].args[4], 3.14159265358979f);   // over the top
    EXPECT_NEAR(run.state.MaxY, 75, 1e-9);
}

TEST(Polyline, NearlyStraightBulgeIsALine)
{
    // A radius of some 10^13 twips: single precision could not place the arc on its ends.
    HandlerRun run(DoPolyline, "10\n0\n20\n0\n42\n1e-12\n10\n10\n20\n0\n0\nLINE\n", "1");
    EXPECT_EQ(run.canvas.drawing(), std::vector{Rec("line", {0, H, 150, H})});
}

TEST(Polyline, LastEntityBeforeEndsecLeavesTheSectionEnd)
{
    TestFolder folder;
    DrawingSettings one;
    one.multiplier = QStringLiteral("1");
    // Had the polyline taken ENDSEC, the driver would run into the end of the file.
    Converted c = ConvertDxf(folder, EntitiesDxf("0\nLWPOLYLINE\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n" + square(1)
                                                     .replace("0\nLINE\n", "")),
                             one);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.drawing().size(), 4u);
}

TEST(Polyline, TextForACoordinateFailsOnItsLine)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, EntitiesDxf("0\nLWPOLYLINE\n100\nAcDbPolyline\n10\n1\n20\none\n0\nLINE\n"));
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->kind(), ConversionError::Kind::TypeMismatch);
    EXPECT_EQ(c.error->line(), 12);
}
} // namespace
