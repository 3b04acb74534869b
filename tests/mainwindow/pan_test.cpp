/*
 * Tests panning: first the rounding and displacement rules of the pan geometry on fixed numbers,
 * then the window itself through its scroll bars and mouse events sent to the canvas view. The Pan
 * fixture opens a drawing larger than the viewport, sets both bars, and drives a drag as a press
 * followed by movements, giving the held buttons on each movement. Five movements after a press
 * move nothing. The sixth steps the bars by ten times its displacement, at 15 twips a pixel,
 * against the direction of the hand. The bar values, in twips, place the canvas at their negation.
 */
#include "main_window_fixture.h"

#include "pan_geometry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <limits>

namespace {
// One call of StepScrollValue: the bar value, the displacement in twips added to it, the bar
// maximum, and the value expected back.
struct StepCase
{
    int value;
    double delta;
    int maximum;
    int expected;
};

TEST(PanGeometry, StepsRoundHalvesToEvenInsideTheRangeAndStopAtItsEnds)
{
    // The sum is rounded half to even, so 1000.5 gives 1000 and 1001.5 gives 1002, then clamped to
    // 0..maximum: 100 - 300 stops at 0, and 43000 + 1e9 stops at 43070, the horizontal maximum of
    // the large drawing.
    const StepCase cases[] = {
        {1000, -150, 5000, 850},  {1000, 150, 5000, 1150}, {1000, 0.5, 5000, 1000}, {1000, 1.5, 5000, 1002},
        {1000, -1000, 5000, 0},   {100, -300, 5000, 0},    {4900, 300, 5000, 5000}, {5000, 0, 5000, 5000},
        {0, -0.4, 1, 0},          {0, 43070, 43070, 43070}, {43000, 1e9, 43070, 43070},
    };
    for (const StepCase &c : cases)
        EXPECT_EQ(StepScrollValue(c.value, c.delta, c.maximum), c.expected) << c.value << " + " << c.delta;
}

TEST(PanGeometry, TheDisplacementIsTenTimesTheWayBack)
{
    // The result is ten times the recorded position minus the current one: (1500 - 1515) * 10 =
    // -150, so a hand moved right lowers the bar.
    EXPECT_EQ(DragDisplacement(1500, 1515.0f), -150.0);
    EXPECT_EQ(DragDisplacement(1500, 1485.0f), 150.0);
    EXPECT_EQ(DragDisplacement(0, 0.25f), -2.5);
}

TEST(PanGeometry, RecordsPositionsRoundedHalvesToEven)
{
    // Halves go to the even neighbour for both signs.
    EXPECT_EQ(RecordedPosition(2.5f), 2);
    EXPECT_EQ(RecordedPosition(3.5f), 4);
    EXPECT_EQ(RecordedPosition(-2.5f), -2);
    // A float beyond the qint32 range saturates at its maximum rather than overflowing.
    EXPECT_EQ(RecordedPosition(1e20f), std::numeric_limits<qint32>::max());
}

class Pan : public MainWindowTest
{
protected:
    void openLarge() { open(writeDxf(QStringLiteral("large.dxf"), LargeDrawing())); }

    void press(Qt::MouseButton button, QPoint at) { QTest::mousePress(canvasView(), button, {}, at); }
    void release(Qt::MouseButton button, QPoint at) { QTest::mouseRelease(canvasView(), button, {}, at); }
    // A movement over the canvas, `at` in pixels of the canvas, with the buttons held as given.
    void move(QPoint at, Qt::MouseButtons held)
    {
        // The event names no changing button, only the held set, as a movement during a drag does;
        // sendEvent delivers it before the next line runs.
        QMouseEvent event(QEvent::MouseMove, QPointF(at), canvasView()->mapToGlobal(QPointF(at)), Qt::NoButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(canvasView(), &event);
    }
    // Five movements one pixel apart to the right of `from`, which move nothing; returns where they ended.
    QPoint fiveMoves(QPoint from, Qt::MouseButtons held)
    {
        for (int i = 1; i <= 5; ++i)
            move(from + QPoint(i, 0), held);
        return from + QPoint(5, 0);
    }
    // A press at `from`, then five movements: the drag stands one movement before its first scroll step.
    QPoint grabAndCountFive(Qt::MouseButton button, QPoint from)
    {
        press(button, from);
        return fiveMoves(from, button);
    }
    // Values are in twips, and each one places the canvas at its negation, as the tests below
    // check.
    void setBars(int h, int v)
    {
        hbar()->setValue(h);
        vbar()->setValue(v);
    }
};

TEST_F(Pan, ALargeDrawingGetsBarsOverItsWholeExcess)
{
    openLarge();
    EXPECT_EQ(window.canvas().width(), 53480.0f);
    EXPECT_EQ(window.canvas().height(), 26780.0f);
    // No 32767 cap: every part of the canvas can be reached.
    EXPECT_EQ(hbar()->maximum(), 53480 - 10410);
    EXPECT_EQ(vbar()->maximum(), 26780 - 6525);
    EXPECT_TRUE(canvasView()->customPointer());
    EXPECT_EQ(canvasView()->hand(), CanvasView::Hand::Open);
    // At 15 twips a pixel, the view is the canvas in whole pixels: 53480 / 15 = 3565.3 gives 3565,
    // and 26780 / 15 = 1785.3 gives 1785.
    EXPECT_EQ(canvasView()->size(), QSize(3565, 1785));
    // Placed centred across, and part-way down.
    EXPECT_EQ(hbar()->value(), (53480 - 10410) / 2);
    // The vertical start halves 26780 - 8730 = 18050, giving 9025 rather than half the maximum;
    // the canvas top follows as -9025.
    EXPECT_EQ(vbar()->value(), (26780 - 8730) / 2);
    EXPECT_EQ(window.canvasLeft(), -21535.0f);
    EXPECT_EQ(window.canvasTop(), -9025.0f);
}

TEST_F(Pan, ABarValueMovesTheCanvasAgainstIt)
{
    openLarge();
    setBars(500, 0);
    EXPECT_EQ(window.canvasLeft(), -500.0f);
    EXPECT_EQ(window.canvasTop(), 0.0f);
    EXPECT_EQ(canvasView()->x(), -33); // 500 twips = 33.3 pixels
    vbar()->setValue(3000);
    EXPECT_EQ(window.canvasTop(), -3000.0f);
    // 3000 twips are exactly 200 pixels.
    EXPECT_EQ(canvasView()->y(), -200);
}

TEST_F(Pan, ABarMovesTheCanvasWhileItsThumbIsDragged)
{
    openLarge();
    // With the thumb held down, the position set is tracked as in a user's drag, and the canvas
    // follows it before the thumb is let go.
    hbar()->setSliderDown(true);
    hbar()->setSliderPosition(800);
    EXPECT_TRUE(hbar()->isSliderDown());
    EXPECT_EQ(window.canvasLeft(), -800.0f);
    hbar()->setSliderDown(false);
}

TEST_F(Pan, FiveMovementsMoveNothingAndTheSixthMovesTenTimesItsOwnDisplacement)
{
    openLarge();
    setBars(20000, 10000);
    const QPoint fifth = grabAndCountFive(Qt::LeftButton, {100, 100});
    EXPECT_EQ(hbar()->value(), 20000);
    EXPECT_EQ(vbar()->value(), 10000);
    // One pixel (15 twips) right and two (30 twips) down from the fifth.
    move(fifth + QPoint(1, 2), Qt::LeftButton);
    // The sixth movement is 15 twips right and 30 down; ten times each, against the hand, gives
    // 20000 - 150 and 10000 - 300.
    EXPECT_EQ(hbar()->value(), 20000 - 150);
    EXPECT_EQ(vbar()->value(), 10000 - 300);
    EXPECT_EQ(window.canvasLeft(), -19850.0f);
    EXPECT_EQ(window.canvasTop(), -9700.0f);
}

TEST_F(Pan, AStepStopsExactlyAtZeroAndAtTheMaximum)
{
    openLarge();
    setBars(100, 100);
    QPoint at = grabAndCountFive(Qt::LeftButton, {100, 100});
    move(at + QPoint(3, 3), Qt::LeftButton); // 450 twips towards the origin
    // 100 - 450 would be -350, so the step stops at 0 on both bars.
    EXPECT_EQ(hbar()->value(), 0);
    EXPECT_EQ(vbar()->value(), 0);
    EXPECT_EQ(window.canvasLeft(), 0.0f);

    // The button is still held from the first drag, so no new press starts these movements.
    setBars(hbar()->maximum() - 100, vbar()->maximum() - 100);
    at = fiveMoves({200, 200}, Qt::LeftButton);
    // 450 twips away from the origin, starting 100 below each maximum, stops exactly at the
    // maximum.
    move(at + QPoint(-3, -3), Qt::LeftButton);
    EXPECT_EQ(hbar()->value(), hbar()->maximum());
    EXPECT_EQ(vbar()->value(), vbar()->maximum());
    EXPECT_EQ(window.canvasLeft(), -float(hbar()->maximum()));
}

TEST_F(Pan, ADrawingThatFitsTheViewportCannotBeDragged)
{
    // A margin of -2 % keeps the canvas inside the viewport.
    control<QLineEdit>("marginBox")->setText(QStringLiteral("-2"));
    open(writeDxf(QStringLiteral("small.dxf"), LineEntity(1, 1, 2, 2)));
    ASSERT_LE(window.canvas().width(), 10410.0f);
    ASSERT_LE(window.canvas().height(), 6525.0f);
    // With nothing to scroll, each bar's maximum is 1, not 0, and no custom hand pointer is shown.
    EXPECT_EQ(hbar()->maximum(), 1);
    EXPECT_EQ(vbar()->maximum(), 1);
    EXPECT_FALSE(canvasView()->customPointer());
    press(Qt::LeftButton, {100, 100});
    // The press switches the unseen hand all the same.
    EXPECT_EQ(canvasView()->hand(), CanvasView::Hand::Closed);
    // Twelve movements, well past the sixth, still leave the bar and the canvas at zero.
    for (int i = 1; i <= 12; ++i)
        move({100 + 2 * i, 100}, Qt::LeftButton);
    EXPECT_EQ(hbar()->value(), 0);
    EXPECT_EQ(window.canvasLeft(), 0.0f);
}

class PanButton : public Pan, public ::testing::WithParamInterface<Qt::MouseButton>
{
};

TEST_P(PanButton, AnyButtonGrabsWithTheClosedHandAndTheReleaseOpensIt)
{
    const Qt::MouseButton button = GetParam();
    openLarge();
    setBars(20000, 10000);
    press(button, {100, 100});
    EXPECT_TRUE(canvasView()->grabbed());
    EXPECT_EQ(canvasView()->cursor().pixmap().toImage(), HandCursor(CanvasView::Hand::Closed).pixmap().toImage());
    const QPoint fifth = fiveMoves({100, 100}, button);
    // One pixel left adds 150 twips to the bar: 20000 + 150.
    move(fifth + QPoint(-1, 0), button);
    EXPECT_EQ(hbar()->value(), 20150);
    release(button, fifth);
    EXPECT_FALSE(canvasView()->grabbed());
    // Cursors are compared by their pixmaps against those HandCursor makes for each hand.
    EXPECT_EQ(canvasView()->cursor().pixmap().toImage(), HandCursor(CanvasView::Hand::Open).pixmap().toImage());
    EXPECT_EQ(canvasView()->cursor().hotSpot(), QPoint(10, 14));
}

INSTANTIATE_TEST_SUITE_P(Buttons, PanButton, ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton),
                         [](const auto &info) { return std::to_string(int(info.param)); });

TEST_F(Pan, MovementsWithoutAButtonChangeNothing)
{
    openLarge();
    setBars(20000, 10000);
    for (int i = 1; i <= 12; ++i)
        move({100 + 3 * i, 100 + i}, Qt::NoButton);
    EXPECT_EQ(hbar()->value(), 20000);
    EXPECT_EQ(vbar()->value(), 10000);
    // Nor were they counted: a drag after them still waits for its own sixth movement.
    const QPoint fifth = grabAndCountFive(Qt::LeftButton, {300, 300});
    EXPECT_EQ(hbar()->value(), 20000);
    move(fifth + QPoint(2, 0), Qt::LeftButton);
    // Two pixels are 30 twips; ten times that is 300.
    EXPECT_EQ(hbar()->value(), 20000 - 300);
}

TEST_F(Pan, AfterAReleaseTheNextMovementsDoNotDrag)
{
    openLarge();
    setBars(20000, 10000);
    press(Qt::LeftButton, {100, 100});
    release(Qt::LeftButton, {100, 100});
    // The movements report the left button as held, yet only a press starts a drag, so none of
    // them is counted.
    for (int i = 1; i <= 12; ++i)
        move({100 + 2 * i, 100}, Qt::LeftButton);
    EXPECT_EQ(hbar()->value(), 20000);
}
} // namespace

namespace {
TEST_F(Pan, ANewDragStartsWherePressedNotWhereTheLastEnded)
{
    openLarge();
    setBars(20000, 10000);
    // A first drag ends far to the right.
    const QPoint ended = grabAndCountFive(Qt::LeftButton, {100, 100});
    move(ended + QPoint(1, 0), Qt::LeftButton);
    release(Qt::LeftButton, ended + QPoint(1, 0));
    // Puts the bars back, so the second drag's step is measured from the same values.
    setBars(20000, 10000);
    // The next is pressed 80 pixels away; its sixth movement steps by its own one pixel only.
    const QPoint fifth = grabAndCountFive(Qt::LeftButton, {20, 180});
    EXPECT_EQ(hbar()->value(), 20000);
    move(fifth + QPoint(1, 0), Qt::LeftButton);
    // Only the one-pixel step from (25, 180) to (26, 180) counts: 150 twips across and nothing
    // down.
    EXPECT_EQ(hbar()->value(), 20000 - 150);
    EXPECT_EQ(vbar()->value(), 10000);
}
} // namespace
