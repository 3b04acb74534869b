#include "canvas.h"
#include "conversion_error.h"
#include "picture_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {
constexpr double Infinity = std::numeric_limits<double>::infinity();
const QSizeF ViewportSize(ViewportWidth, ViewportHeight); // the canvas an open command starts from, twips

TEST(PicturePlan, CanvasHoldsTheOriginOrJustTheDrawing)
{
    struct Case
    {
        const char *what;
        DrawingExtent extent;
        double maxX, maxY, margin;
        bool fit;
        CanvasPlan plan;
    };
    const DrawingExtent none;
    const Case cases[] = {
        // From the origin: the farther of MaxX and the extent, and 80 twips.
        {"wider than the viewport", {100, 200, 20000, 9000}, 10410, 6525, 0, false, {20080, 9080, 0, 0, 20000, 9000}},
        {"within the viewport", {100, 200, 1000, 500}, 10410, 6525, 0, false, {10490, 6605, 0, 0, 10410, 6525}},
        // The margin is a share of the canvas before sizing, here the viewport.
        {"a margin", {100, 200, 20000, 9000}, 10410, 6525, 10, false, {21121, 9732.5, 0, 0, 20000, 9000}},
        // Below the origin the drawing moves onto the canvas, its lowest point a pixel above the bottom edge.
        {"below the origin", {-300, -150, 1000, 500}, 10410, 6525, 0, false, {10490, 6605, 300, 165, 10410, 6525}},
        {"far below", {-30000, -20000, -1000, -500}, 0, 0, 0, false, {29080, 19595, 30000, 20015, 29000, 19515}},
        {"nothing shown", none, 10410, 6525, 0, false, {10490, 6605, 0, 0, 10410, 6525}},
        // Fitted: the extent, two pixels all round and half the margin's share of the extent on each side.
        {"fitted", {100, 200, 1100, 700}, 10410, 6525, 0, true, {1060, 560, -70, -170, 10410, 6525}},
        {"fitted with a margin", {100, 200, 1100, 700}, 10410, 6525, 10, true, {1160, 610, -20, -145, 10410, 6525}},
        {"fitted below the origin", {-500, -400, -100, 0}, 0, 0, 0, true, {460, 460, 530, 430, 0, 0}},
        // Nothing to fit to: sized as from the origin.
        {"fitted, nothing shown", none, 10410, 6525, 10, true, {11531, 7257.5, 0, 0, 10410, 6525}},
    };
    for (const Case &c : cases) {
        const CanvasPlan p = PlanCanvas(c.extent, c.maxX, c.maxY, ViewportSize, c.margin, c.fit);
        EXPECT_DOUBLE_EQ(p.width, c.plan.width) << c.what;
        EXPECT_DOUBLE_EQ(p.height, c.plan.height) << c.what;
        EXPECT_DOUBLE_EQ(p.shiftX, c.plan.shiftX) << c.what;
        EXPECT_DOUBLE_EQ(p.shiftY, c.plan.shiftY) << c.what;
        EXPECT_DOUBLE_EQ(p.maxX, c.plan.maxX) << c.what;
        EXPECT_DOUBLE_EQ(p.maxY, c.plan.maxY) << c.what;
    }
}

// The message CheckCanvasPlan throws, or none.
std::optional<QString> checkMessage(const CanvasPlan &plan, bool fit, QSizeF seed, const char *multiplier)
{
    try {
        CheckCanvasPlan(plan, fit, seed, QString::fromLatin1(multiplier));
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.kind(), ConversionError::Kind::TooLarge);
        return e.message();
    }
    return std::nullopt;
}

TEST(PicturePlan, ACanvasBeyondTheLimitNamesTheLargestMultiplierThatFits)
{
    const double side = MaxCanvasSide * TwipsPerPixel; // the longest side, twips
    struct Case
    {
        const char *what;
        CanvasPlan plan;
        bool fit;
        QSizeF seed;
        const char *multiplier;
        const char *ending; // the message's end; empty: no error
    };
    const Case cases[] = {
        {"within", {side, 1000, 0, 0, side - 80, 920}, false, ViewportSize, "2", ""},
        // Twice the longest side, of which the 80 twips do not grow: a little under half the multiplier.
        {"twice too wide", {2 * side + 80, 6605, 0, 0, 2 * side, 6525}, false, ViewportSize, "2",
         "try a smaller multiplier: 0.999 is the largest that fits"},
        // Fitted, the four pixels round the drawing do not grow either.
        {"fitted, twice too wide", {2 * side + 60, 1000, 0, 0, 0, 0}, true, {}, "8",
         "try a smaller multiplier: 3.99 is the largest that fits"},
        // The seed does not shrink with the multiplier: no multiplier makes the canvas narrower than it.
        {"the seed alone too wide", {side + 1000, 6605, 0, 0, side + 920, 6525}, false, {side + 920, 6525}, "2",
         "try a smaller multiplier or margin"},
        {"a multiplier that is no number", {2 * side + 80, 6605, 0, 0, 2 * side, 6525}, false, ViewportSize, "x",
         "try a smaller multiplier or margin"},
        {"infinite", {Infinity, 6605, 0, 0, Infinity, 6525}, false, ViewportSize, "2",
         "check its coordinates, or try a smaller multiplier or margin"},
        {"no picture", {10, 6605, 0, 0, -70, 6525}, false, ViewportSize, "2",
         "which is no picture; check the margin and the multiplier"},
    };
    for (const Case &c : cases) {
        const std::optional<QString> message = checkMessage(c.plan, c.fit, c.seed, c.multiplier);
        if (!*c.ending) {
            EXPECT_FALSE(message) << c.what << ": " << message->toStdString();
            continue;
        }
        ASSERT_TRUE(message) << c.what;
        EXPECT_TRUE(message->contains(QLatin1String(c.ending))) << c.what << ": " << message->toStdString();
    }
}

TEST(PicturePlan, LargestFittingMultiplierIsTheLastOneWithinTheLimit)
{
    const double side = MaxCanvasSide * TwipsPerPixel;
    const QSizeF fixed(80, 80);
    struct Case
    {
        const char *what;
        double multiplier;
        QSizeF extent, seed;
        bool found;
    };
    const Case cases[] = {
        {"too wide", 4, {3 * side, 1000}, ViewportSize, true},
        {"too many pixels", 1, {0.9 * side, 0.9 * side}, ViewportSize, true},
        {"already fits", 4, {side / 2, 1000}, ViewportSize, false},
        {"the seed is too wide", 4, {3 * side, 1000}, {2 * side, 0}, false},
        {"no multiplier", 0, {3 * side, 1000}, ViewportSize, false},
        {"an endless multiplier", Infinity, {3 * side, 1000}, ViewportSize, false},
    };
    for (const Case &c : cases) {
        const double s = LargestFittingMultiplier(c.multiplier, c.extent, c.seed, fixed);
        if (!c.found) {
            EXPECT_EQ(s, 0) << c.what;
            continue;
        }
        // The canvas at s, the part above the seed grown in proportion, fits; a hair more does not.
        auto canvasAt = [&](double m) {
            const double r = m / c.multiplier;
            return QSizeF(std::max(c.seed.width(), c.extent.width() * r) + fixed.width(),
                          std::max(c.seed.height(), c.extent.height() * r) + fixed.height());
        };
        EXPECT_GT(s, 0) << c.what;
        EXPECT_LT(s, c.multiplier) << c.what;
        EXPECT_TRUE(CanvasSizeFits(canvasAt(s).width(), canvasAt(s).height())) << c.what;
        EXPECT_FALSE(CanvasSizeFits(canvasAt(s * 1.001).width(), canvasAt(s * 1.001).height())) << c.what;
    }
}

// A drawing measured at multiplier 1 that reaches 1000 x 500 pixels from the origin.
DrawingMeasure measured()
{
    DrawingMeasure m;
    m.multiplier = 1;
    m.extent = {0, 0, 15000, 7500};
    m.maxX = 15000;
    m.maxY = 7500;
    return m;
}

TEST(PicturePlan, PictureGrowsInProportionToTheMultiplier)
{
    const DrawingMeasure m = measured();
    struct Case
    {
        double multiplier, margin;
        bool fit;
        QSizeF twips;
        QSize pixels;
    };
    const Case cases[] = {
        {1, 0, false, {15080, 7580}, {1005, 505}},
        {2, 0, false, {30080, 15080}, {2005, 1005}},
        {0.5, 0, false, {10490, 6605}, {699, 440}}, // the viewport's size at least
        {2, 0, true, {30060, 15060}, {2004, 1004}},
        {2, 10, true, {33060, 16560}, {2204, 1104}},
        {0, 0, true, {60, 60}, {4, 4}},
    };
    for (const Case &c : cases) {
        const QSizeF twips = PictureAt(m, c.margin, c.fit, c.multiplier);
        EXPECT_EQ(twips, c.twips) << c.multiplier << (c.fit ? " fitted" : "");
        EXPECT_EQ(PicturePixels(twips), c.pixels) << c.multiplier << (c.fit ? " fitted" : "");
    }
}

TEST(PicturePlan, PictureWithinTheBoxAndTheLimit)
{
    const double side = MaxCanvasSide * TwipsPerPixel;
    struct Case
    {
        QSizeF twips;
        QSize box;
        bool within;
    };
    const Case cases[] = {
        {{15000, 7500}, {1000, 500}, true},
        {{15008, 7500}, {1000, 500}, false}, // rounds to 1001 pixels
        {{15007, 7500}, {1000, 500}, true},  // rounds to 1000
        {{2 * side, 15}, {1 << 30, 1 << 30}, false}, // beyond the limit, whatever the box
        {{Infinity, 15}, {1 << 30, 1 << 30}, false},
        {{qQNaN(), 15}, {1 << 30, 1 << 30}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureWithin(c.twips, c.box), c.within) << c.twips.width() << " x " << c.twips.height();
}

TEST(PicturePlan, MultiplierToFitIsTheLargestWhosePictureFits)
{
    const DrawingMeasure m = measured();
    struct Case
    {
        double margin;
        bool fit;
        QSize box;
        double slack;
    };
    const Case cases[] = {
        {0, true, {1000, 1000}, 0},  {0, true, {300, 2000}, 0}, {10, true, {1000, 1000}, 0},
        {0, false, {3000, 3000}, 0}, {0, true, {1000, 1000}, 64}, {0, true, {40000, 40000}, 0}, // the limit decides
    };
    for (const Case &c : cases) {
        const double s = MultiplierToFit(m, c.margin, c.fit, c.box, c.slack);
        const QSizeF slack(c.slack, c.slack);
        ASSERT_GT(s, 0) << c.box.width();
        EXPECT_TRUE(PictureWithin(PictureAt(m, c.margin, c.fit, s) + slack, c.box)) << c.box.width();
        EXPECT_FALSE(PictureWithin(PictureAt(m, c.margin, c.fit, s * 1.0001) + slack, c.box)) << c.box.width();
    }
    // Slack asks for a smaller multiplier.
    EXPECT_LT(MultiplierToFit(m, 0, true, {1000, 1000}, 64), MultiplierToFit(m, 0, true, {1000, 1000}));
}

TEST(PicturePlan, MultiplierToFitWithoutAGrowingPicture)
{
    DrawingMeasure nothing; // nothing shows: the same picture at any multiplier
    nothing.multiplier = 3;
    EXPECT_EQ(MultiplierToFit(nothing, 0, false, {800, 600}), 3);
    EXPECT_EQ(MultiplierToFit(nothing, 0, false, {600, 400}), 0); // the viewport's picture is larger

    DrawingMeasure dot; // a single point: fitted, four pixels square at any multiplier
    dot.multiplier = 3;
    dot.extent = {150, 150, 150, 150};
    EXPECT_EQ(MultiplierToFit(dot, 0, true, {10, 10}), 3);
    EXPECT_EQ(MultiplierToFit(dot, 0, true, {3, 3}), 0);

    DrawingMeasure unmeasured = measured();
    for (double multiplier : {0.0, -1.0, Infinity, qQNaN()}) {
        unmeasured.multiplier = multiplier;
        EXPECT_EQ(MultiplierToFit(unmeasured, 0, true, {1000, 1000}), 0) << multiplier;
    }
}

TEST(PicturePlan, NoMultiplierFitsSaysHowSmallThePictureGets)
{
    const DrawingMeasure m = measured();
    struct Case
    {
        bool fit;
        QSize box;
        const char *cause;
    };
    const Case cases[] = {
        {true, {3, 3}, "no multiplier makes the picture 3 x 3 pixels or smaller: it is at least 4 x 4 pixels"},
        {false, {300, 300},
         "no multiplier makes the picture 300 x 300 pixels or smaller: it is at least 699 x 440 pixels unless it "
         "is fitted to the drawing"},
        // Small enough at the least, though no multiplier was found (the search gave up): the bare cause.
        {true, {10, 10}, "no multiplier makes the picture 10 x 10 pixels or smaller"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NoMultiplierFits(m, 0, c.fit, c.box), QLatin1String(c.cause));
}
} // namespace

// A sheet's picture is its paper, which grows with the multiplier even where nothing is drawn on it, and
// takes no margin; fitted, or without paper, it is what the sheet draws.
TEST(PicturePlan, ASheetsPictureIsItsPaper)
{
    DrawingMeasure sheet;
    sheet.sheet = true;
    sheet.multiplier = 2;
    sheet.paper = {3000, 1500}; // 100 x 50 paper units at 2 pixels each
    EXPECT_EQ(PictureAt(sheet, 10, false, 4), QSizeF(6000, 3000));
    const double s = MultiplierToFit(sheet, 0, false, {800, 600});
    EXPECT_EQ(PicturePixels(PictureAt(sheet, 0, false, s)), QSize(800, 400));
    EXPECT_FALSE(PictureWithin(PictureAt(sheet, 0, false, s * 1.0001), {800, 600}));

    sheet.extent = {150, 150, 1650, 150}; // a line 50 units long
    EXPECT_EQ(PictureAt(sheet, 0, true, 2), QSizeF(1500 + 60, 60));
    sheet.paper = {};
    EXPECT_EQ(PictureAt(sheet, 0, false, 2), QSizeF(1500 + 60, 60));
}
