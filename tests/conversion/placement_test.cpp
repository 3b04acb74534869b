#include "convert_helper.h"
#include "picture_file.h"
#include "raster_canvas.h"

#include <gtest/gtest.h>

namespace {
DrawingSettings atOne()
{
    DrawingSettings s;
    s.multiplier = QStringLiteral("1");
    return s;
}

QByteArray num(double v) { return QByteArray::number(v, 'g', 17); }

QByteArray line(double x1, double y1, double x2, double y2)
{
    return "0\nLINE\n8\n0\n10\n" + num(x1) + "\n20\n" + num(y1) + "\n30\n0\n11\n" + num(x2) + "\n21\n" + num(y2) +
           "\n31\n0\n";
}

struct PlacementCase
{
    const char *name;
    QByteArray entities;
    float width, height; // the canvas, twips
    double shiftX, shiftY;
    std::vector<RecordingCanvas::Call> drawn;
};

// At multiplier 1 a drawing unit is 15 twips; the default canvas is 10490 x 6605 twips. A drawing moved up
// lands a pixel above the canvas's bottom edge, on the picture's last row.
TEST(Placement, DrawingsBelowTheOriginMoveOntoTheCanvas)
{
    const PlacementCase cases[] = {
        {"AllPositive", line(10, 20, 30, 40), 10490, 6605, 0, 0, {Rec("line", {150, 6305, 450, 6005})}},
        {"StartsAtExactlyZero", line(0, 0, 30, 40), 10490, 6605, 0, 0, {Rec("line", {0, 6605, 450, 6005})}},
        {"BelowZeroInXOnly", line(-10, 20, 30, 40), 10490, 6605, 150, 0, {Rec("line", {0, 6305, 600, 6005})}},
        {"BelowZeroInYOnly", line(10, -20, 30, 40), 10490, 6605, 0, 315, {Rec("line", {150, 6590, 450, 5690})}},
        {"BelowZeroInBoth", line(-10, -20, 30, 40), 10490, 6605, 150, 315, {Rec("line", {0, 6590, 600, 5690})}},
        // Wholly negative and, once moved, wider than the viewport: the canvas grows to hold it.
        {"WhollyNegative", line(-1000, -500, -300, -100), 10580, 6605, 15000, 7515,
         {Rec("line", {0, 6590, 10500, 590})}},
        // Wholly positive and large: placed exactly as ever, the origin at the bottom-left corner.
        {"FarPositive", line(10, 20, 800, 500), 12080, 7580, 0, 0, {Rec("line", {150, 7280, 12000, 80})}},
        // Only what is shown counts: an invisible entity below the origin moves nothing.
        {"HiddenBelowZero", line(10, 20, 30, 40) + "0\nPOINT\n60\n1\n10\n-100\n20\n-100\n", 10490, 6605, 0, 0,
         {Rec("line", {150, 6305, 450, 6005})}},
        // A circle reaching below 0 moves the drawing by its radius's reach, not by its centre.
        {"CircleReachesBelowZero", "0\nCIRCLE\n10\n5\n20\n30\n40\n10\n", 10490, 6605, 75, 0,
         {Rec("circle", {150, 6605 - 450, 150})}},
    };
    for (const PlacementCase &k : cases) {
        SCOPED_TRACE(k.name);
        TestFolder folder;
        Converted c = ConvertDxf(folder, EntitiesDxf(k.entities), atOne());
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        EXPECT_EQ(c.canvas.width(), k.width);
        EXPECT_EQ(c.canvas.height(), k.height);
        EXPECT_EQ(c.state.ShiftX, k.shiftX);
        EXPECT_EQ(c.state.ShiftY, k.shiftY);
        EXPECT_EQ(c.canvas.drawing(), k.drawn);
    }
}

// Every kind, reaching exactly 0 on both axes (the circle's left and bottom), moved by (dx, dy).
QByteArray everyKind(double dx, double dy)
{
    auto x = [&](double v) { return num(v + dx); };
    auto y = [&](double v) { return num(v + dy); };
    return "0\nCIRCLE\n10\n" + x(10) + "\n20\n" + y(10) + "\n40\n10\n" +
           "0\nPOINT\n10\n" + x(2) + "\n20\n" + y(3) + "\n" +
           "0\nLINE\n10\n" + x(1) + "\n20\n" + y(1) + "\n11\n" + x(25) + "\n21\n" + y(12) + "\n" +
           "0\nARC\n10\n" + x(30) + "\n20\n" + y(30) + "\n40\n5\n50\n90\n51\n180\n" +
           "0\nLWPOLYLINE\n90\n3\n70\n1\n10\n" + x(40.5) + "\n20\n" + y(5) + "\n42\n0.5\n10\n" + x(50) + "\n20\n" +
           y(5) + "\n10\n" + x(50) + "\n20\n" + y(15) + "\n" +
           "0\nPOLYLINE\n66\n1\n70\n8\n0\nVERTEX\n70\n32\n10\n" + x(60) + "\n20\n" + y(5) + "\n30\n7\n" +
           "0\nVERTEX\n70\n32\n10\n" + x(70) + "\n20\n" + y(15) + "\n30\n-7\n0\nSEQEND\n" +
           "0\nSOLID\n10\n" + x(80) + "\n20\n" + y(5) + "\n11\n" + x(90) + "\n21\n" + y(5) + "\n12\n" + x(80) +
           "\n22\n" + y(15) + "\n13\n" + x(90) + "\n23\n" + y(15) + "\n" +
           "0\nELLIPSE\n10\n" + x(110) + "\n20\n" + y(20) + "\n11\n8\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n";
}

TEST(Placement, DrawingBelowTheOriginDrawsAsTheSameDrawingMovedOntoIt)
{
    // Moved right, its leftmost point lands on x 0; moved up, its lowest lands a pixel (a unit here) above y 0.
    const struct
    {
        const char *name;
        double dx, dy;
    } moves[] = {{"Left", -10, 0}, {"Down", 0, -7}, {"LeftAndDown", -1000, -250}};
    for (const auto &m : moves) {
        SCOPED_TRACE(m.name);
        TestFolder reference;
        const Converted onto = ConvertDxf(reference, EntitiesDxf(everyKind(0, m.dy < 0 ? 1 : 0)), atOne());
        ASSERT_FALSE(onto.error) << onto.error->message().toStdString();
        EXPECT_EQ(onto.state.ShiftX, 0);
        EXPECT_EQ(onto.state.ShiftY, 0);
        const auto expected = onto.canvas.drawing();
        ASSERT_GT(expected.size(), 8u);

        TestFolder folder;
        Converted c = ConvertDxf(folder, EntitiesDxf(everyKind(m.dx, m.dy)), atOne());
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        EXPECT_EQ(c.state.ShiftX, -m.dx * 15);
        EXPECT_EQ(c.state.ShiftY, m.dy < 0 ? 15 - m.dy * 15 : 0);
        EXPECT_EQ(c.canvas.width(), onto.canvas.width());
        EXPECT_EQ(c.canvas.height(), onto.canvas.height());
        EXPECT_EQ(c.canvas.drawing(), expected);
    }
}

TEST(Placement, ApplyPlacesTheDrawingAsTheOpenDid)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, EntitiesDxf(line(-1000, -500, -300, -100)), atOne());
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    const auto first = c.canvas.drawing();
    c.canvas.forget();
    c.apply(atOne());
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.drawing(), first);
    EXPECT_EQ(c.canvas.width(), 10580.0f);
}

TEST(Placement, MovedDrawingsKeepEveryEdgeInThePicture)
{
    // A square 20 units across at multiplier 1: 21 pixels a side, 80 in its outline when all four sides show.
    const struct
    {
        const char *name;
        int x, y; // its lower left corner
    } squares[] = {{"BelowInX", -10, 5}, {"BelowInY", 5, -10}, {"BelowInBoth", -10, -10}, {"FarBelow", -500, -300}};
    for (const auto &k : squares) {
        SCOPED_TRACE(k.name);
        auto n = [](int v) { return QByteArray::number(v); };
        const QByteArray dxf = EntitiesDxf("0\nLWPOLYLINE\n90\n4\n70\n1\n10\n" + n(k.x) + "\n20\n" + n(k.y) + "\n10\n" +
                                           n(k.x + 20) + "\n20\n" + n(k.y) + "\n10\n" + n(k.x + 20) + "\n20\n" +
                                           n(k.y + 20) + "\n10\n" + n(k.x) + "\n20\n" + n(k.y + 20) + "\n");
        TestFolder folder;
        ConversionState state;
        RasterCanvas canvas;
        HeadlessViewport viewport;
        PrepareNewDrawing(state, canvas, folder.write(QStringLiteral("d.dxf"), dxf));
        RenderDrawing(state, atOne(), canvas, viewport);
        const QString bmp = folder.path(QStringLiteral("d.bmp"));
        SavePicture(canvas.image(), bmp);
        const BmpPicture pic = ReadBmp(bmp);
        ASSERT_GT(pic.width, 0);
        EXPECT_EQ(pic.count(0xFFFFFF), 80u);
    }
}
} // namespace
