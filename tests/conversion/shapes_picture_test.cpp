#include "conversion_error.h"
#include "picture_file.h"
#include "raster_canvas.h"
#include "render_drawing.h"
#include "test_files.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;

// At multiplier 1 on the default 10490 x 6605 twip canvas, drawing point
// (x, y) lies in the pixel centred on (x + 0.5, 440.5 - y).
const QByteArray Mixed = EntitiesDxf(
    // A closed square from (10, 10) to (40, 40).
    "0\nLWPOLYLINE\n100\nAcDbPolyline\n90\n4\n70\n1\n10\n10\n20\n10\n10\n40\n20\n10\n10\n40\n20\n40\n10\n10\n20\n40\n"
    // A circle about (100, 100), radius 20.
    "0\nCIRCLE\n100\nAcDbCircle\n10\n100\n20\n100\n30\n0\n40\n20\n"
    // An arc about (200, 100), radius 20, from 0 to 90 degrees.
    "0\nARC\n100\nAcDbCircle\n10\n200\n20\n100\n30\n0\n40\n20\n100\nAcDbArc\n50\n0\n51\n90\n"
    // An ellipse about (300, 100), radii 30 and 15.
    "0\nELLIPSE\n100\nAcDbEllipse\n10\n300\n20\n100\n30\n0\n11\n30\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n"
    "6.283185307179586\n"
    // An open polyline from (400, 100) to (440, 100), bulging down by half a turn.
    "0\nLWPOLYLINE\n100\nAcDbPolyline\n90\n2\n70\n0\n10\n400\n20\n100\n42\n1\n10\n440\n20\n100\n"
    // A line from (500, 100) to (540, 140).
    "0\nLINE\n100\nAcDbLine\n10\n500\n20\n100\n30\n0\n11\n540\n21\n140\n31\n0\n");

// The pixel-space centre of drawing point (x, y).
QPointF centre(double x, double y) { return {x + 0.5, 440.5 - y}; }

double toSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double t = std::clamp(QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

double toCircle(QPointF p, QPointF c, double r) { return std::abs(std::hypot(p.x() - c.x(), p.y() - c.y()) - r); }

// How far pixel centre p lies from the nearest shape of the drawing, in pixels.
double offShapes(QPointF p)
{
    const QPointF s[4] = {centre(10, 10), centre(40, 10), centre(40, 40), centre(10, 40)};
    double d = 1e9;
    for (int i = 0; i < 4; ++i)
        d = std::min(d, toSegment(p, s[i], s[(i + 1) % 4]));
    d = std::min(d, toCircle(p, centre(100, 100), 20));
    const QPointF arc = centre(200, 100);
    if (p.x() >= arc.x() - 1 && p.y() <= arc.y() + 1) // the upper right quarter on screen
        d = std::min(d, toCircle(p, arc, 20));
    const QPointF e = centre(300, 100) - p; // along the ray from the ellipse's centre
    const double r = std::hypot(e.x(), e.y());
    if (r > 0)
        d = std::min(d, std::abs(r - 1 / std::hypot(e.x() / r / 30, e.y() / r / 15)));
    const QPointF bulge = centre(420, 100);
    if (p.y() >= bulge.y() - 1) // the lower half on screen
        d = std::min(d, toCircle(p, bulge, 20));
    d = std::min(d, toSegment(p, centre(500, 100), centre(540, 140)));
    return d;
}

TEST(ShapesPicture, MixedDrawingReadsBackPixelByPixel)
{
    TestFolder folder;
    ConversionState state;
    RasterCanvas canvas;
    HeadlessViewport viewport;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    PrepareNewDrawing(state, canvas, folder.write(QStringLiteral("mixed.dxf"), Mixed));
    RenderDrawing(state, settings, canvas, viewport);
    const QString bmp = folder.path(QStringLiteral("mixed.bmp"));
    SavePicture(canvas.image(), bmp);
    const BmpPicture pic = ReadBmp(bmp);
    ASSERT_EQ(pic.width, 699);
    ASSERT_EQ(pic.height, 440);

    // Nothing but the shapes: every lit pixel lies on one of them.
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const std::uint32_t c = pic.at(x, y);
            ASSERT_TRUE(c == White || c == Black) << x << ", " << y;
            if (c == White)
                EXPECT_LE(offShapes(QPointF(x + 0.5, y + 0.5)), 1.0) << "stray pixel " << x << ", " << y;
        }

    // And the shapes are all there.
    auto lit = [&](int x, int y) { return pic.at(x, y) == White; };
    for (int i = 0; i <= 30; ++i) {
        EXPECT_TRUE(lit(10 + i, 430) && lit(10 + i, 400)) << "square, column " << 10 + i;
        EXPECT_TRUE(lit(10, 400 + i) && lit(40, 400 + i)) << "square, row " << 400 + i;
    }
    for (const QPoint p : {QPoint(120, 340), QPoint(80, 340), QPoint(100, 320), QPoint(100, 360)})
        EXPECT_TRUE(lit(p.x(), p.y())) << "circle " << p.x() << ", " << p.y();
    EXPECT_TRUE(lit(220, 340) && lit(200, 320)) << "arc ends";
    EXPECT_FALSE(lit(180, 340) || lit(200, 360)) << "the arc's other quarters";
    for (const QPoint p : {QPoint(330, 340), QPoint(270, 340), QPoint(300, 325), QPoint(300, 355)})
        EXPECT_TRUE(lit(p.x(), p.y())) << "ellipse dot " << p.x() << ", " << p.y();
    EXPECT_TRUE(lit(400, 340) && lit(440, 340) && lit(420, 360)) << "bulge";
    EXPECT_FALSE(lit(420, 320)) << "the bulge's other half";
    EXPECT_TRUE(lit(500, 340) && lit(540, 300)) << "line ends";
}
} // namespace
