#include "conversion_error.h"
#include "raster_canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;

int countColour(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

QRect paintedBounds(const QImage &image, QRgb colour)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(RasterCanvas, DesignSizeGivesTheViewportInPixels)
{
    RasterCanvas canvas;
    EXPECT_EQ(canvas.width(), 10410.0f);
    EXPECT_EQ(canvas.height(), 6525.0f);
    EXPECT_EQ(canvas.image().size(), QSize(694, 435));
}

TEST(RasterCanvas, BackgroundColourErasesTheDrawing)
{
    RasterCanvas canvas;
    canvas.drawLine(0, 0, 3000, 3000);
    canvas.setBackColor(0x0000FF); // red, written 0x00BBGGRR
    const QImage image = canvas.image();
    EXPECT_EQ(countColour(image, 0xFFFF0000), image.width() * image.height());
}

TEST(RasterCanvas, GainedAreaShowsTheBackgroundAtOnce)
{
    RasterCanvas canvas;
    canvas.setBackColor(0x00FF00);
    canvas.plotPoint(15 * 10, 15 * 10);
    canvas.setWidth(20010);
    canvas.plotPoint(15 * 1000, 15 * 10); // in the gained area
    const QImage image = canvas.image();
    ASSERT_EQ(image.size(), QSize(1334, 435));
    EXPECT_EQ(image.pixel(10, 10), White);
    EXPECT_EQ(image.pixel(1000, 10), White);
    EXPECT_EQ(countColour(image, 0xFF00FF00), image.width() * image.height() - 2);
}

TEST(RasterCanvas, PointAtWidthOneSetsOnePixel)
{
    RasterCanvas canvas;
    canvas.plotPoint(1320, 5739); // pixel (88, 382.6)
    const QImage image = canvas.image();
    EXPECT_EQ(countColour(image, White), 1);
    EXPECT_EQ(image.pixel(88, 382), White);
}

TEST(RasterCanvas, PointsJustOutsideAreClipped)
{
    RasterCanvas canvas;
    const float h = canvas.height();
    canvas.plotPoint(-15, h + 15);
    canvas.plotPoint(-0.5f, 10);
    canvas.plotPoint(canvas.width(), 10);
    canvas.plotPoint(NAN, 10);
    canvas.plotPoint(1e30f, -1e30f);
    EXPECT_EQ(countColour(canvas.image(), White), 0);
}

TEST(RasterCanvas, PointAtWidthFiveIsARoundDotFivePixelsAcross)
{
    RasterCanvas canvas;
    canvas.setDrawWidth(5);
    canvas.plotPoint(15 * 50, 15 * 40);
    const QImage image = canvas.image();
    EXPECT_EQ(paintedBounds(image, White), QRect(48, 38, 5, 5));
    EXPECT_EQ(image.pixel(48, 38), Black); // round: the corners stay empty
    EXPECT_EQ(image.pixel(52, 42), Black);
    EXPECT_EQ(image.pixel(50, 40), White);
    EXPECT_EQ(countColour(image, White), 21);
}

TEST(RasterCanvas, HorizontalLineRunsAlongOneRow)
{
    RasterCanvas canvas;
    canvas.drawLine(15 * 2, 15 * 5, 15 * 12, 15 * 5);
    const QImage image = canvas.image();
    const QRect r = paintedBounds(image, White);
    EXPECT_EQ(r.top(), 5);
    EXPECT_EQ(r.height(), 1);
    EXPECT_EQ(r.left(), 2);
    EXPECT_GE(r.right(), 11);
    EXPECT_LE(r.right(), 12);
}

TEST(RasterCanvas, WideLinesAreWide)
{
    RasterCanvas canvas;
    canvas.setDrawWidth(7);
    canvas.drawLine(15 * 20, 15 * 50, 15 * 200, 15 * 50);
    const QRect r = paintedBounds(canvas.image(), White);
    EXPECT_EQ(r.height(), 7);
    EXPECT_EQ(r.center().y(), 50);
}

TEST(RasterCanvas, LinesCrossingTheSurfaceAreClippedNotRefused)
{
    RasterCanvas canvas;
    canvas.drawLine(-1e9f, 15 * 100, 1e9f, 15 * 100);
    canvas.drawLine(-3e38f, -3e38f, 3e38f, 3e38f);
    canvas.drawLine(NAN, 0, 100, 100);
    const QImage image = canvas.image();
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(image.pixel(x, 100), White) << x;
}

TEST(RasterCanvas, CircleIsAnOutlineOfItsRadius)
{
    RasterCanvas canvas;
    canvas.drawCircle(15 * 100.5f, 15 * 100.5f, 15 * 40);
    const QImage image = canvas.image();
    const QRect r = paintedBounds(image, White);
    EXPECT_NEAR(r.left(), 60, 1);
    EXPECT_NEAR(r.right(), 140, 1);
    EXPECT_NEAR(r.top(), 60, 1);
    EXPECT_NEAR(r.bottom(), 140, 1);
    EXPECT_EQ(image.pixel(100, 100), Black); // not filled
}

TEST(RasterCanvas, FillsThePixelsWhoseCentresLieInside)
{
    RasterCanvas canvas;
    // Pixels (2.3, 3.7) to (12.7, 8.9): the centres from column 2 to 12 and row 4 to 8.
    QPainterPath path;
    path.addRect(QRectF(15 * 2.3, 15 * 3.7, 15 * 10.4, 15 * 5.2));
    canvas.fillPath(path);
    const QImage image = canvas.image();
    EXPECT_EQ(paintedBounds(image, White), QRect(2, 4, 11, 5));
    EXPECT_EQ(countColour(image, White), 11 * 5);
}

TEST(RasterCanvas, ArcFromThreeHalvesPiToHalfPiIsTheRightHalf)
{
    RasterCanvas canvas;
    const float pi = 3.14159265358979f;
    canvas.drawArc(15 * 100.5f, 15 * 100.5f, 15 * 40, 3 * pi / 2, pi / 2);
    const QRect r = paintedBounds(canvas.image(), White);
    EXPECT_GE(r.left(), 99);
    EXPECT_NEAR(r.right(), 140, 1);
    EXPECT_NEAR(r.top(), 60, 1);
    EXPECT_NEAR(r.bottom(), 140, 1);
}

TEST(RasterCanvas, QuarterArcRunsCounterClockwiseOnScreen)
{
    RasterCanvas canvas;
    canvas.drawArc(15 * 100.5f, 15 * 100.5f, 15 * 40, 0, 1.5707964f); // right, then up
    const QRect r = paintedBounds(canvas.image(), White);
    EXPECT_GE(r.left(), 99);
    EXPECT_LE(r.bottom(), 101);
    EXPECT_NEAR(r.top(), 60, 1);
    EXPECT_NEAR(r.right(), 140, 1);
}

TEST(RasterCanvas, HugeCirclesCrossingTheSurfaceDrawOnlyTheirVisiblePart)
{
    RasterCanvas canvas;
    // Centre far below: the top of the circle crosses row 100.
    const float r = 15 * 1.0e7f;
    canvas.drawCircle(15 * 300.5f, 15 * 100.5f + r, r);
    canvas.drawCircle(0, 0, 1e30f);  // the whole surface lies inside: nothing to draw
    canvas.drawCircle(0, 0, -5);     // no such circle
    const QRect painted = paintedBounds(canvas.image(), White);
    EXPECT_EQ(painted.left(), 0);
    EXPECT_EQ(painted.right(), 693);
    EXPECT_NEAR(painted.top(), 100, 1);
    EXPECT_LE(painted.bottom(), 102);
}

TEST(RasterCanvas, TakenImageStaysAsItWasTaken)
{
    RasterCanvas canvas;
    canvas.plotPoint(15 * 10, 15 * 10);
    const QImage before = canvas.image();
    canvas.plotPoint(15 * 20, 15 * 20);
    canvas.drawLine(0, 15 * 30, 15 * 100, 15 * 30);
    EXPECT_EQ(countColour(before, White), 1);
    EXPECT_EQ(countColour(canvas.image(), White), 2 + 101);
}

TEST(RasterCanvas, SteepAndShallowLinesSetOnePixelPerStep)
{
    const struct
    {
        QPoint from, to;
        int pixels;
    } cases[] = {{{10, 10}, {10, 60}, 51}, {{10, 10}, {60, 35}, 51}, {{60, 10}, {35, 60}, 51}, {{5, 5}, {5, 5}, 1}};
    for (const auto &c : cases) {
        RasterCanvas canvas;
        canvas.drawLine(15 * c.from.x(), 15 * c.from.y(), 15 * c.to.x(), 15 * c.to.y());
        const QImage image = canvas.image();
        EXPECT_EQ(countColour(image, White), c.pixels);
        EXPECT_EQ(image.pixel(c.from), White);
        EXPECT_EQ(image.pixel(c.to), White);
    }
}

TEST(RasterCanvas, ManyBatchesOfRunsAllLand)
{
    RasterCanvas canvas;
    canvas.setWidth(15 * 1000);
    canvas.setHeight(15 * 1000);
    // A million dots, one on every pixel: more than one batch is handed to the drawing thread.
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1000; ++x)
            canvas.plotPoint(15 * x, 15 * y);
    EXPECT_EQ(countColour(canvas.image(), White), 1000 * 1000);
}

TEST(RasterCanvas, EarlierDrawingKeepsItsColour)
{
    RasterCanvas canvas;
    canvas.drawLine(0, 15 * 10, 15 * 99, 15 * 10);
    canvas.setForeColor(0x0000FF);
    canvas.drawLine(0, 15 * 20, 15 * 99, 15 * 20);
    canvas.setDrawWidth(3);
    canvas.plotPoint(15 * 50, 15 * 40);
    const QImage image = canvas.image();
    EXPECT_EQ(countColour(image, White), 100);
    EXPECT_EQ(countColour(image, 0xFFFF0000), 100 + 9);
}

TEST(RasterCanvas, DrawWidthOutsideItsRangeFails)
{
    RasterCanvas canvas;
    EXPECT_THROW(canvas.setDrawWidth(0), ConversionError);
    EXPECT_THROW(canvas.setDrawWidth(32768), ConversionError);
    EXPECT_NO_THROW(canvas.setDrawWidth(32767));
}

TEST(RasterCanvas, SizesBeyondTheLimitAreRefusedBeforeAllocation)
{
    RasterCanvas canvas;
    try {
        canvas.setWidth(15 * 30001.0f);
        FAIL();
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.kind(), ConversionError::Kind::TooLarge);
        EXPECT_TRUE(e.message().contains(QStringLiteral("smaller multiplier")));
    }
    EXPECT_EQ(canvas.width(), 10410.0f);
    EXPECT_THROW(canvas.setWidth(NAN), ConversionError);
    EXPECT_THROW(canvas.setWidth(0), ConversionError);
}

TEST(CanvasSize, TheMessageNamesTheLimitThatWasPassed)
{
    const struct
    {
        double width, height; // pixels
        const char *message;
    } cases[] = {
        {30001, 100, "the picture would be 30001 x 100 pixels, longer than the 30000 pixels a side that the window shows"},
        {100, 40000, "the picture would be 100 x 40000 pixels, longer than the 30000 pixels a side that the window shows"},
        {25000, 20000, "the picture would be 25000 x 20000 pixels, more than the 400 million pixels in all that the window shows"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            CheckCanvasSize(15 * c.width, 15 * c.height, QString());
            FAIL();
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.kind(), ConversionError::Kind::TooLarge);
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message)
                                       + QStringLiteral("; try a smaller multiplier or margin; vantorel-convert makes the "
                                                        "larger picture (PNG, TIFF or BMP), in strips"));
        }
    }
    EXPECT_NO_THROW(CheckCanvasSize(15 * 20000.0, 15 * 20000.0, QString()));
}
} // namespace
