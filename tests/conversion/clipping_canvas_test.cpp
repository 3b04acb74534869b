#include "clipping_canvas.h"
#include "raster_canvas.h"
#include "recording_canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

namespace {
using Call = RecordingCanvas::Call;
Call rec(const char *op, std::vector<float> args) { return {QString::fromLatin1(op), std::move(args)}; }

// The clip of every case: x 100 to 200, y 100 to 200 (twips).
const QRectF Clip(100, 100, 100, 100);

QPainterPath diamond()
{
    QPainterPath path;
    path.moveTo(150, 100);
    path.lineTo(200, 150);
    path.lineTo(150, 200);
    path.lineTo(100, 150);
    path.closeSubpath();
    return path;
}
} // namespace

TEST(ClippingCanvas, PassesWhatIsInsideCutsWhatCrossesAndDropsWhatIsOutside)
{
    struct Case
    {
        const char *name;
        std::function<void(Canvas &)> draw;
        std::vector<Call> expected;
    };
    const QPointF zigzag[] = {{50, 150}, {150, 150}, {150, 250}, {250, 250}};
    const QPointF inside[] = {{110, 110}, {190, 190}};
    const std::vector<Case> cases{
        {"lineInside", [](Canvas &c) { c.drawLine(110, 120, 190, 180); }, {rec("line", {110, 120, 190, 180})}},
        {"lineAcross", [](Canvas &c) { c.drawLine(0, 150, 300, 150); }, {rec("line", {100, 150, 200, 150})}},
        {"lineOutside", [](Canvas &c) { c.drawLine(0, 0, 300, 50); }, {}},
        {"lineCornerToCorner", [](Canvas &c) { c.drawLine(0, 0, 300, 300); }, {rec("line", {100, 100, 200, 200})}},
        {"pointInside", [](Canvas &c) { c.plotPoint(150, 150); }, {rec("point", {150, 150})}},
        {"pointOutside", [](Canvas &c) { c.plotPoint(50, 150); }, {}},
        {"polylineInside", [&](Canvas &c) { c.drawPolyline(inside, 2); }, {rec("polyline", {110, 110, 190, 190})}},
        // In at the left side, down and out at the bottom: one run of three points.
        {"polylineAcross", [&](Canvas &c) { c.drawPolyline(zigzag, 4); }, {rec("polyline", {100, 150, 150, 150, 150, 200})}},
        {"circleInside", [](Canvas &c) { c.drawCircle(150, 150, 40); }, {rec("circle", {150, 150, 40})}},
        {"circleOutside", [](Canvas &c) { c.drawCircle(400, 150, 40); }, {}},
        {"arcInside", [](Canvas &c) { c.drawArc(150, 150, 40, 0, 1); }, {rec("arc", {150, 150, 40, 0, 1})}},
    };
    for (const Case &row : cases) {
        RecordingCanvas recording;
        ClippingCanvas clipped(recording, Clip);
        row.draw(clipped);
        EXPECT_EQ(recording.drawing(), row.expected) << row.name;
    }
}

TEST(ClippingCanvas, ACircleAcrossTheEdgeBecomesPolylinesWithinIt)
{
    RecordingCanvas recording;
    ClippingCanvas clipped(recording, Clip);
    clipped.drawCircle(200, 150, 30);
    const auto calls = recording.drawing();
    ASSERT_FALSE(calls.empty());
    for (const Call &call : calls) {
        EXPECT_EQ(call.op, QStringLiteral("polyline"));
        for (std::size_t i = 0; i + 1 < call.args.size(); i += 2) {
            EXPECT_LE(call.args[i], 200.0f);
            EXPECT_GE(call.args[i], 170.0f);
        }
    }
}

TEST(ClippingCanvas, AnOutlineClipsToItsShape)
{
    struct Case
    {
        const char *name;
        float y;
        std::vector<Call> expected;
    };
    // The diamond is 100 wide at y 150 and narrows by 2 for each twip away from it.
    const std::vector<Case> cases{
        {"middle", 160, {rec("line", {110, 160, 190, 160})}},
        {"nearTop", 110, {rec("line", {140, 110, 160, 110})}},
        {"above", 90, {}},
    };
    for (const Case &row : cases) {
        RecordingCanvas recording;
        ClippingCanvas clipped(recording, diamond());
        clipped.drawLine(0, row.y, 300, row.y);
        EXPECT_EQ(recording.drawing(), row.expected) << row.name;
    }
    // A box within the outline's box but across its edge is cut too: a fill becomes its part inside.
    RecordingCanvas recording;
    ClippingCanvas clipped(recording, diamond());
    QPainterPath square;
    square.addRect(100, 100, 50, 50);
    clipped.fillPath(square);
    ASSERT_EQ(recording.drawing().size(), 1u);
    EXPECT_EQ(recording.drawing()[0], rec("fill", {100, 100, 150, 150}));
}

// A pen wider than a pixel is cut at the clip too, not half its width beyond it: each stroke that comes
// near the edge, drawn at a line weight and at a draw width, leaves pixels up to the edge and none past it.
TEST(ClippingCanvas, AWidePenStopsAtTheEdge)
{
    struct Case
    {
        const char *name;
        std::function<void(Canvas &)> draw;
    };
    // The clip: pixels 10 to 49 each way, on a canvas of 60 x 60 pixels.
    const QRectF window(150, 150, 600, 600);
    const QPointF corner[] = {{450, 450}, {740, 450}, {740, 900}};
    const std::vector<Case> cases{
        {"lineAcross", [](Canvas &c) { c.drawLine(0, 450, 900, 450); }},
        {"lineAlongTheEdge", [](Canvas &c) { c.drawLine(745, 300, 745, 600); }},
        {"polylineOut", [&](Canvas &c) { c.drawPolyline(corner, 3); }},
        {"circleAcross", [](Canvas &c) { c.drawCircle(750, 450, 150); }},
        {"arcAcross", [](Canvas &c) { c.drawArc(150, 450, 150, -1.5f, 1.5f); }},
        {"dotAtTheEdge", [](Canvas &c) { c.plotPoint(745, 450); }},
    };
    for (const bool byWeight : {true, false}) {
        for (const Case &row : cases) {
            RasterCanvas raster;
            raster.setWidth(900);
            raster.setHeight(900);
            ClippingCanvas clipped(raster, window);
            if (byWeight)
                clipped.setLineWeight(9);
            else
                clipped.setDrawWidth(9);
            row.draw(clipped);
            const QImage image = raster.image();
            int inside = 0, outside = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixel(x, y) != 0xFFFFFFFF)
                        continue;
                    ++((x >= 10 && x < 50 && y >= 10 && y < 50) ? inside : outside);
                }
            EXPECT_GT(inside, 0) << row.name << (byWeight ? " weight" : " width");
            EXPECT_EQ(outside, 0) << row.name << (byWeight ? " weight" : " width");
        }
    }
}
