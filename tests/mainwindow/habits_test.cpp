/*
 * Checks the main window's everyday habits: wheel scrolling and zooming, fitting the drawing into
 * the view, drag and drop, keyboard shortcuts, focus marks, help, the news request, the status bar
 * and the layers panel. The first tests call the pure rules directly: wheel steps, zoom anchoring,
 * the fit multiplier, the start-up argument and the multiplier text. The Habits fixture then sends
 * real wheel, mouse, key and drag events to the window that MainWindowTest builds. Positions
 * appear in three units: drawing units, canvas pixels, and twips, which are 15 to a pixel and are
 * also the unit of the scroll bar values. Many tests open LargeDrawing, whose canvas is bigger
 * than the view, so the bars can move.
 */
#include "main_window_fixture.h"

#include "desktop.h"
#include "link_label.h"
#include "manual_window.h"
#include "numbers.h"
#include "main_window_rules.h"
#include "pan_geometry.h"
#include "site.h"
#include "splash_window.h"
#include "swatch.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QListWidget>
#include <QSet>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace {
// A notch is 120 eighths of a degree. The cases show one notch moving the value by 1350 (6350 -
// 5000), a negative delta scrolling forward, two notches going twice as far and half a notch half
// as far (675). The result is clamped to 0 and to the maximum.
TEST(WheelGeometry, ANotchScrollsThreeArrowStepsWithinTheRange)
{
    struct Case
    {
        int value, eighths, maximum, expected;
    };
    const Case cases[] = {
        {5000, -120, 20000, 6350}, {5000, 120, 20000, 3650}, {5000, -240, 20000, 7700}, {5000, -60, 20000, 5675},
        {1000, 120, 20000, 0},     {19500, -120, 20000, 20000}, {0, -120, 1, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WheelScrollValue(c.value, c.eighths, c.maximum), c.expected) << c.value << " " << c.eighths;
}

TEST(WheelGeometry, AZoomKeepsThePointWhereItWasWithinTheRange)
{
    // The cases expect the scroll value to move by the anchor's shift within the content: 1000 +
    // (3750 - 3000) = 1750 and 1000 + (2400 - 3000) = 400. The result is clamped to 0 and to 9000.
    EXPECT_EQ(AnchoredScrollValue(1000, 3000, 3750, 9000), 1750);
    EXPECT_EQ(AnchoredScrollValue(1000, 3000, 2400, 9000), 400);
    EXPECT_EQ(AnchoredScrollValue(1000, 3000, 1000, 9000), 0);
    EXPECT_EQ(AnchoredScrollValue(1000, 3000, 20000, 9000), 9000);
    // Each notch multiplies by 1.25 (16 to 20); two notches back divide by 1.5625 (16 to 10.24).
    EXPECT_EQ(ZoomedMultiplier(16, 1), 20);
    EXPECT_EQ(ZoomedMultiplier(16, -2), 10.24);
}

// The cases expect the smaller of the two viewport-over-extent ratios, times the current
// multiplier, cut to three digits. 10395 / 53400 x 17.8 = 3.465 becomes 3.46, 6510 / 13020 gives
// 0.5, and 10395 / 1039.5 = 10 wins over 6510 / 100. An empty extent yields 0.
TEST(WheelGeometry, TheFitMultiplierFillsTheViewportWithoutPassingIt)
{
    // 53400 x 26700 twips at 17.8: the width decides, up to the viewport's last pixel (10395 twips).
    EXPECT_DOUBLE_EQ(FitMultiplier(17.8, {53400, 26700}), 3.46);
    // A tall drawing: the height decides (6510 twips).
    EXPECT_DOUBLE_EQ(FitMultiplier(1, {1000, 13020}), 0.5);
    // A drawing smaller than the viewport grows into it.
    EXPECT_DOUBLE_EQ(FitMultiplier(1, {1039.5, 100}), 10);
    EXPECT_EQ(FitMultiplier(17.8, {0, 0}), 0);
}

// Only the first argument counts. A relative path is made absolute against the current folder, a
// file URL becomes its local path with %20 decoded, and no argument gives an empty string.
TEST(StartUp, TheDrawingNamedOnTheCommandLine)
{
    EXPECT_EQ(StartUpDrawing({}), QString());
    EXPECT_EQ(StartUpDrawing({QStringLiteral("/tmp/a b.dxf"), QStringLiteral("other.dxf")}), QStringLiteral("/tmp/a b.dxf"));
    EXPECT_EQ(StartUpDrawing({QStringLiteral("part.dxf")}), QDir::current().absoluteFilePath(QStringLiteral("part.dxf")));
    EXPECT_EQ(StartUpDrawing({QStringLiteral("file:///tmp/a%20b.dxf")}), QStringLiteral("/tmp/a b.dxf"));
}

// Three significant digits, with 22.25 rounded up to 22.3. There is no exponent form: a larger
// number keeps all its integer digits (1234.5 gives 1235), and trailing zeros are dropped (12,
// 0.5).
TEST(MultiplierBox, ThreeSignificantDigitsInPlainForm)
{
    const std::pair<double, const char *> cases[] = {{22.25, "22.3"}, {22.24, "22.2"}, {17.8, "17.8"},
                                                     {3.47, "3.47"},  {12, "12"},       {0.012345, "0.0123"},
                                                     {1234.5, "1235"}, {0.5, "0.5"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(MultiplierText(value), QString::fromLatin1(text)) << value;
}

// Adds event helpers over the main window fixture. Each delivers its event with sendEvent, so the
// handler has run by the time the helper returns.
class Habits : public MainWindowTest
{
protected:
    void openLarge() { open(writeDxf(QStringLiteral("large.dxf"), LargeDrawing())); }

    // The wheel turned over the canvas at `at` (pixels of the canvas) by `delta` (eighths of a degree).
    void wheel(QPoint at, QPoint delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The angle delta is `delta` and the pixel delta stays empty, as from a mouse wheel rather
        // than a touchpad.
        QWheelEvent event(QPointF(at), canvasView()->mapToGlobal(QPointF(at)), QPoint(), delta, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvasView(), &event);
    }

    // Where a point of the drawing (drawing units) stands in the viewport, in pixels, at `multiplier`.
    QPointF inViewport(QPointF unit, double multiplier)
    {
        // Drawing units become twips, y is measured down from the canvas top, the scroll values
        // are taken off, and the result is divided by 15 to give pixels.
        const double x = unit.x() * multiplier * 15;
        const double y = double(window.conversionState().CanvasHeight) - unit.y() * multiplier * 15;
        return QPointF(x - hbar()->value(), y - vbar()->value()) / 15;
    }

    // Drags `urls` over the window and drops them; true when the window took the drag.
    bool drop(const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        // A refused drag gets no drop, as in a real drag.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &dropped);
        return dropped.isAccepted();
    }
};

TEST_F(Habits, ADxfFileDroppedOnTheWindowOpens)
{
    const QString path = writeDxf(QStringLiteral("Dropped.DXF"), LineEntity(1, 5, 10, 5));
    const QString text = folder.write(QStringLiteral("notes.txt"), "not a drawing");
    // A text file and a remote address are both refused when the drag enters.
    EXPECT_FALSE(drop({QUrl::fromLocalFile(text)}));
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.com/a.dxf"))}));

    // A list holding one local .dxf among other files is taken, and the extension matches in any
    // letter case.
    ASSERT_TRUE(drop({QUrl::fromLocalFile(text), QUrl::fromLocalFile(path)}));
    // The drop may open the file after the event returns, so the test waits for the drawing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.conversionState().DrawingReady == 1; }));
    EXPECT_EQ(window.conversionState().DxfFileName, path);
    EXPECT_EQ(canvasView()->toolTip(), path);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Dropped.DXF - Vantorel v1.0"));
    // A dropped file opens without asking anything.
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(Habits, AFileNamedOnTheCommandLineOpensAsAChosenOne)
{
    const QString path = writeDxf(QStringLiteral("named.dxf"), LineEntity(1, 5, 10, 5));
    // The command line's file URL becomes a path, and openFile opens it without a dialog.
    window.openFile(StartUpDrawing({QUrl::fromLocalFile(path).toString()}));
    EXPECT_EQ(window.conversionState().DxfFileName, path);
    EXPECT_EQ(window.conversionState().DrawingReady, 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("named.dxf - Vantorel v1.0"));
    // The open dialog then starts beside it.
    open(QString());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].folder, QFileInfo(path).absolutePath());

    // A file that cannot be read is told, and the window goes on.
    window.openFile(folder.path(QStringLiteral("missing.dxf")));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("missing.dxf: cannot open the file"))) << warnings[0].toStdString();
}

TEST_F(Habits, KeysRunTheCommandsTheirButtonsRun)
{
    QStringList opened;
    // The opener is replaced so that no browser starts; it records the address and reports
    // success.
    SetAddressOpener([&](const QUrl &url) { opened << url.toString(); return true; });
    activate();
    const QString path = writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5));
    // openAnswers supplies the path with which the open dialog will be answered.
    openAnswers << path;
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.conversionState().DrawingReady == 1; }));

    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // The save dialog is the second one asked, after the open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 2; }));
    EXPECT_EQ(asked[1].dialog, QStringLiteral("save"));

    QTest::keyClick(&window, Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{SiteAddress(QStringLiteral("/vantorel_helpv1_0.aspx"))});

    // Enter on a focused button presses it: Apply with a margin grows the canvas.
    control<QLineEdit>("marginBox")->setText(QStringLiteral("10"));
    QPushButton *apply = control<QPushButton>("applyButton");
    apply->setFocus(Qt::TabFocusReason);
    const float width = window.canvas().width();
    QTest::keyClick(apply, Qt::Key_Return);
    EXPECT_GT(window.canvas().width(), width);
}

TEST_F(Habits, TheWheelScrollsDownAndWithShiftAcross)
{
    openLarge();
    hbar()->setValue(20000);
    vbar()->setValue(10000);
    // A notch down (negative delta) moves the vertical bar by one WheelNotchStep, and the canvas
    // top moves up by the same number of twips.
    wheel({100, 100}, {0, -120});
    EXPECT_EQ(vbar()->value(), 10000 + WheelNotchStep);
    EXPECT_EQ(window.canvasTop(), -float(10000 + WheelNotchStep));
    // Two notches up land one step before the start.
    wheel({100, 100}, {0, 240});
    EXPECT_EQ(vbar()->value(), 10000 - WheelNotchStep);
    // Shift turns the vertical wheel into a horizontal scroll and leaves the vertical bar alone.
    wheel({100, 100}, {0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(hbar()->value(), 20000 + WheelNotchStep);
    EXPECT_EQ(vbar()->value(), 10000 - WheelNotchStep);
    // A wheel that turns across does so by itself.
    wheel({100, 100}, {120, 0});
    // A positive horizontal delta scrolls one notch back left, undoing the Shift scroll.
    EXPECT_EQ(hbar()->value(), 20000);
    // Scrolling never touches the multiplier.
    EXPECT_EQ(control<QLineEdit>("multiplierBox")->text(), QStringLiteral("17.8"));
}

TEST_F(Habits, CtrlWheelZoomsAboutThePointUnderThePointer)
{
    openLarge();
    hbar()->setValue(20000);
    vbar()->setValue(10000);
    // The point of the drawing under the pointer, at viewport pixel (300, 200).
    const QPoint local = QPoint(300, 200) - canvasView()->pos();
    const double s = 17.8;
    // Canvas pixels become drawing units at 17.8, with y flipped against the canvas height in
    // twips.
    const QPointF unit((local.x() * 15.0) / (s * 15),
                       (double(window.conversionState().CanvasHeight) - local.y() * 15.0) / (s * 15));
    // Checks the inViewport helper against this inverse before the test relies on it.
    ASSERT_NEAR(inViewport(unit, s).x(), 300, 1);

    wheel(local, {0, 120}, Qt::ControlModifier);
    EXPECT_EQ(control<QLineEdit>("multiplierBox")->text(), QStringLiteral("22.3")); // 22.25 to three digits
    // The canvas width in twips follows the new multiplier: 200 units x 22.3 x 15, plus 80.
    EXPECT_EQ(window.canvas().width(), float(200 * 22.3 * 15 + 80));
    const QPointF zoomed = inViewport(unit, 22.3);
    // After the zoom the drawing point is still within a pixel of the pointer.
    EXPECT_NEAR(zoomed.x(), 300, 1);
    EXPECT_NEAR(zoomed.y(), 200, 1);

    // Half a notch does nothing yet; the other half zooms back out.
    const QPoint local2 = QPoint(300, 200) - canvasView()->pos();
    // Half notches add up. The first -60 alone leaves the multiplier as it is; the second
    // completes a notch and zooms out to 22.3 / 1.25 = 17.84, shown as 17.8.
    wheel(local2, {0, -60}, Qt::ControlModifier);
    EXPECT_EQ(control<QLineEdit>("multiplierBox")->text(), QStringLiteral("22.3"));
    wheel(local2, {0, -60}, Qt::ControlModifier);
    EXPECT_EQ(control<QLineEdit>("multiplierBox")->text(), QStringLiteral("17.8"));
    const QPointF back = inViewport(unit, 17.8);
    EXPECT_NEAR(back.x(), 300, 1);
    EXPECT_NEAR(back.y(), 200, 1);
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(Habits, CtrlWheelBeforeAnyDrawingChangesNothing)
{
    // With nothing opened, Ctrl+wheel changes nothing and raises no warning.
    wheel({100, 100}, {0, 120}, Qt::ControlModifier);
    EXPECT_EQ(control<QLineEdit>("multiplierBox")->text(), QStringLiteral("17.8"));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(Habits, AZoomPastTheSizeLimitIsSaidInTheStatusBarAndPutsTheMultiplierBack)
{
    // 1500 units across: 17.8 fits as 26700 pixels, 22.3 would not.
    open(writeDxf(QStringLiteral("wide.dxf"), LineEntity(0, 0, 1500, 10)));
    ASSERT_EQ(window.conversionState().DrawingReady, 1);
    const float width = window.canvas().width();
    // One notch would give 17.8 x 1.25 = 22.25, and 1500 x 22.3 = 33450 pixels across.
    wheel({100, 100}, {0, 120}, Qt::ControlModifier);
    // There is no warning dialog; the refusal appears only in the status bar.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("Zoom stopped: the picture would be ")))
        << window.statusText().toStdString();
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("19.9 is the largest that fits"))) << window.statusText().toStdString();
    // The box is put back, and the canvas keeps its old size.
    EXPECT_EQ(control<QLineEdit>("multiplierBox")->text(), QStringLiteral("17.8"));
    EXPECT_EQ(window.canvas().width(), width);
}

TEST_F(Habits, CtrlZeroAndADoubleClickFitTheWholeDrawingIntoTheView)
{
    activate();
    // The same fit runs once by key and once by double-click, each from a freshly opened drawing
    // at 17.8.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Ctrl+0" : "double-click");
        control<QLineEdit>("multiplierBox")->setText(QStringLiteral("17.8"));
        openLarge();
        if (byKey)
            QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
        else
            QTest::mouseDClick(canvasView(), Qt::LeftButton, {}, QPoint(50, 50));
        // The drawing's own extents, cut to three digits, fill the view without passing it.
        EXPECT_EQ(control<QLineEdit>("multiplierBox")->text(), QStringLiteral("3.45"));
        // 10410 twips is 694 pixels and 6525 twips is 435 pixels, the viewport size that the shown
        // rectangle below uses.
        EXPECT_LE(window.canvas().width(), 10410.0f);
        EXPECT_LE(window.canvas().height(), 6525.0f);
        // Every drawn pixel lies in the part of the canvas that the viewport shows.
        const QImage image = window.canvas().image();
        // The viewport's part of the canvas in pixels; the scroll values are twips, hence the
        // division by 15.
        const QRect shown(hbar()->value() / 15, vbar()->value() / 15, 694, 435);
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) {
                    ++white;
                    ASSERT_TRUE(shown.contains(x, y)) << x << "," << y;
                }
        // More than 600 white pixels rules out a fit that draws almost nothing.
        EXPECT_GT(white, 600);
    }
    EXPECT_TRUE(warnings.isEmpty());
}

// Runs the swatch test once for Space and once for Return.
class SwatchKeys : public Habits, public ::testing::WithParamInterface<Qt::Key>
{
};

TEST_P(SwatchKeys, TabReachesTheSwatchesWhichOpenTheChooser)
{
    activate();
    control<QWidget>("applyButton")->setFocus(Qt::TabFocusReason);
    // Answers for the two colour choosers, in the order the swatches are reached.
    colorAnswers.push_back(QColor(0x12, 0x34, 0x56));
    colorAnswers.push_back(QColor(0x65, 0x43, 0x21));
    for (const char *name : {"lineColorSwatch", "backColorSwatch"}) {
        // The Tab order after Apply is the line swatch, then the back swatch.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control<QWidget>(name));
        QTest::keyClick(QApplication::focusWidget(), GetParam());
    }
    ASSERT_EQ(asked.size(), 2u);
    // The swatch keeps red in the lowest byte, so 0x12, 0x34, 0x56 reads back as 0x563412.
    EXPECT_EQ(control<Swatch>("lineColorSwatch")->fillColor(), 0x563412u);
    EXPECT_EQ(control<Swatch>("backColorSwatch")->fillColor(), 0x214365u);
}

INSTANTIATE_TEST_SUITE_P(Keys, SwatchKeys, ::testing::Values(Qt::Key_Space, Qt::Key_Return),
                         [](const auto &info) { return info.param == Qt::Key_Space ? "Space" : "Return"; });

TEST_F(Habits, TheSwatchesAndScrollBarsShowTheirFocus)
{
    activate();
    // The focus is marked once the keyboard has moved it, as the desktop's style does.
    control<QWidget>("applyButton")->setFocus(Qt::TabFocusReason);
    // This Tab lands on the line swatch. Each Tab in the loop then moves the focus to the next
    // widget, whose picture is compared before and after it gains focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (const char *name : {"backColorSwatch", "verticalBar", "horizontalBar"}) {
        QWidget *widget = control<QWidget>(name);
        // A grab taken before the focus arrives, to compare with the focused look.
        const QImage without = widget->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(widget->hasFocus()) << name;
        EXPECT_NE(widget->grab().toImage(), without) << name;
    }
}
} // namespace

namespace {
TEST_F(Habits, HelpShowsTheShippedManualWhenNoBrowserOpens)
{
    QStringList tried;
    // An opener that fails, as when no browser opens, makes help fall back to the manual built in
    // as a Qt resource.
    SetAddressOpener([&](const QUrl &url) { tried << url.toString(); return false; });
    click("helpButton");
    EXPECT_EQ(tried, QStringList{SiteAddress(QStringLiteral("/vantorel_helpv1_0.aspx"))});
    auto *manual = window.findChild<ManualWindow *>();
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(manual->isVisible());
    EXPECT_TRUE(manual->isWindow());
    EXPECT_EQ(manual->source(), QUrl(QStringLiteral("qrc:/vantorel/manual.html")));
    // The text is checked for a phrase from the manual, so a blank page fails.
    EXPECT_TRUE(manual->toPlainText().contains(QStringLiteral("Ctrl+wheel"))) << manual->toPlainText().toStdString();
    // Asked again, the same window comes forward.
    click("helpButton");
    // Only one manual window exists after the second click.
    EXPECT_EQ(window.findChildren<ManualWindow *>().size(), 1);
    manual->close();
}

TEST_F(Habits, StartUpDoesNotWaitForASilentNetwork)
{
    // A server that takes the request and never answers.
    QTcpServer silent;
    // The server listens on a local port but never accepts or answers, so a request to it hangs.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // A separate window, so that the news source is set before load runs.
    MainWindow fresh;
    NewsSource news;
    news.remote = QUrl(QStringLiteral("http://127.0.0.1:%1/Documents/vantorel").arg(silent.serverPort()));
    news.localPath = folder.path(QStringLiteral("news-copy"));
    // With a timeout of an hour, load would hang the test if it waited for the answer.
    news.timeout = std::chrono::hours(1);
    news.maxBytes = 64 * 1024;
    fresh.setNewsSource(news);
    fresh.load();
    // Loaded, the link already says where it leads, while the request still waits for its answer.
    auto *link = fresh.findChild<LinkLabel *>(QStringLiteral("newsLink"));
    // The link already shows the site's host and leads to the site's address before any answer
    // comes.
    EXPECT_EQ(link->caption(), SiteHost());
    EXPECT_EQ(fresh.newsLinkTarget(), SiteAddress());
    EXPECT_FALSE(fresh.findChild<SplashWindow *>()->isVisible());
    // The request does reach the server, so it was made and not skipped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.hasPendingConnections(); }));
}

TEST_F(Habits, TheStatusBarSaysThePictureSizeAndThePointerInDrawingUnits)
{
    // The status bar is empty until a drawing is opened.
    EXPECT_TRUE(window.statusText().isEmpty());
    // 699 / 17.8 = 39.3 mm and 440 / 17.8 = 24.7 mm; 17.8 x 25.4 = 452 dots an inch.
    open(writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5)));
    // 699 x 440 pixels at 17.8 pixels a millimetre, the drawing naming no unit: 452 dpi.
    EXPECT_TRUE(window.statusText().startsWith(QStringLiteral("699 x 440 pixels, 39.3 x 24.7 mm at 452 dpi")))
        << window.statusText().toStdString();
    // The drawing's point (2, 3) at 17.8 pixels a unit.
    const QPointF at = QPointF(2 * 17.8, double(window.conversionState().CanvasHeight) / 15 - 3 * 17.8);
    QMouseEvent event(QEvent::MouseMove, at, canvasView()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvasView(), &event);
    // The status bar prints the pointer's drawing coordinates with three decimals.
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("x 2.000  y 3.000"))) << window.statusText().toStdString();
}

TEST_F(Habits, CtrlPlusAndMinusZoomAboutTheViewsCentre)
{
    activate();
    openLarge();
    const float width = window.canvas().width();
    QLineEdit *multiplier = control<QLineEdit>("multiplierBox");
    // Ctrl+Plus zooms in one notch and each Ctrl+Minus zooms out one. The box shows the text that
    // ZoomedMultiplier and MultiplierText give for those steps.
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(multiplier->text(), MultiplierText(ZoomedMultiplier(17.8, 1)));
    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(multiplier->text(), MultiplierText(ZoomedMultiplier(ZoomedMultiplier(ZoomedMultiplier(17.8, 1), -1), -1)));
    // Zoomed out from a fresh extent, the picture is smaller than the one it started as.
    EXPECT_LT(window.canvas().width(), width);
}

TEST_F(Habits, FitShowsTheDrawingsOwnExtentsFarFromTheOrigin)
{
    // A short line a long way from the origin, opened at one pixel a unit.
    control<QLineEdit>("multiplierBox")->setText(QStringLiteral("1"));
    // At a multiplier of 1, the line is only about ten pixels long.
    open(writeDxf(QStringLiteral("far.dxf"), LineEntity(5000, 5000, 5010, 5004)));
    activate();
    // The fit may finish after the key event returns, so the test waits for the box to change.
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control<QLineEdit>("multiplierBox")->text() != QStringLiteral("1"); }))
        << warnings.join(QLatin1Char('\n')).toStdString();
    double multiplier = 0;
    ASSERT_TRUE(ParseSettingNumber(control<QLineEdit>("multiplierBox")->text(), multiplier));
    // 10 units fill the view's width: about 69 pixels a unit, not a dot.
    EXPECT_GT(multiplier, 60);
    // Fitted to the line's own extents, the canvas stays within the viewport's width instead of
    // reaching back to the origin.
    EXPECT_LE(window.canvas().width(), 10410.0f);
    // The line's ends are drawn within the view.
    const QImage image = window.canvas().image();
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            white += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    // More than 600 white pixels shows the line is drawn large.
    EXPECT_GT(white, 600);
    EXPECT_TRUE(warnings.isEmpty());
}
} // namespace

namespace {
TEST_F(Habits, TheLayersPanelListsTheLayersAsTheFileSaysAndItsBoxesRedraw)
{
    // A LAYER table with two layers, Walls in colour 1 and Hidden with a negative colour, then one
    // line on each. The group codes are DXF's: 2 is the name, 70 the flags, 62 the colour, 8 the
    // layer, and 10/20 and 11/21 the line's ends.
    const QByteArray dxf = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
                           "0\nLAYER\n2\nWalls\n70\n0\n62\n1\n"
                           "0\nLAYER\n2\nHidden\n70\n0\n62\n-5\n"
                           "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                           "0\nLINE\n8\nWalls\n10\n1\n20\n5\n11\n10\n21\n5\n"
                           "0\nLINE\n8\nHidden\n10\n1\n20\n10\n11\n10\n21\n10\n"
                           "0\nENDSEC\n0\nEOF\n";
    open(folder.write(QStringLiteral("layers.dxf"), dxf));
    ASSERT_EQ(window.conversionState().DrawingReady, 1);
    auto *panel = control<QDockWidget>("layersPanel");
    // A drawing with layers shows the panel.
    EXPECT_FALSE(panel->isHidden());
    auto *list = control<QListWidget>("layerList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Walls"));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    // Colour 1 is drawn as pure red in the item's icon.
    EXPECT_EQ(list->item(0)->icon().pixmap(12, 12).toImage().pixelColor(6, 6), QColor(255, 0, 0));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Hidden"));
    // A negative colour starts unchecked.
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);

    // Rows of white pixels: y 5 and y 10 at 17.8 pixels a unit, from the bottom edge.
    const auto litRows = [&] {
        // Counts the distinct rows holding any non-black pixel. The two lines lie on different
        // rows, so checking Hidden adds rows.
        const QImage image = window.canvas().image();
        QSet<int> rows;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                    rows.insert(y);
        return rows.size();
    };
    const int walls = litRows();
    EXPECT_GT(walls, 0);
    // Changing a box redraws at once, with no Apply.
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_GT(litRows(), walls);
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(1)->setCheckState(Qt::Unchecked);
    // With both boxes off nothing is drawn.
    EXPECT_EQ(litRows(), 0);
    EXPECT_TRUE(warnings.isEmpty());

    // Another drawing starts as its file says.
    open(folder.write(QStringLiteral("again.dxf"), dxf));
    // Reopening takes the states from the file again and ignores the boxes' last states.
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    // Only Walls is drawn, as before.
    EXPECT_EQ(litRows(), walls);
}
} // namespace

namespace {
TEST_F(Habits, QuickCtrlWheelNotchesAddUpInsteadOfBeingDropped)
{
    openLarge();
    // Two notches queued, then one turned: the queued two arrive while its zoom converts.
    for (int i = 0; i < 2; ++i) {
        // postEvent only queues the two notches. They are handled when the event loop next runs,
        // after the notch sent directly below has started.
        const QPointF at(100, 100);
        QCoreApplication::postEvent(canvasView(), new QWheelEvent(at, canvasView()->mapToGlobal(at), QPoint(), QPoint(0, 120),
                                                                  Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false));
    }
    // This notch is handled at once through sendEvent.
    wheel({100, 100}, {0, 120}, Qt::ControlModifier);
    double multiplier = 0;
    ASSERT_TRUE(ParseSettingNumber(control<QLineEdit>("multiplierBox")->text(), multiplier));
    // Three notches' worth, whether they came as one zoom and two added up or as three.
    double two = 0, three = 0;
    // Taken step by step, the box reads 22.3, 27.9 and 34.9, while the composed values give 27.8
    // and 34.8. The 0.2 tolerance covers that difference in rounding.
    ParseSettingNumber(MultiplierText(ZoomedMultiplier(ZoomedMultiplier(17.8, 1), 1)), two);
    ParseSettingNumber(MultiplierText(ZoomedMultiplier(ZoomedMultiplier(ZoomedMultiplier(17.8, 1), 1), 1)), three);
    // A multiplier above two notches' worth shows the queued notches were not dropped.
    EXPECT_GT(multiplier, two);
    EXPECT_NEAR(multiplier, three, 0.2);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Habits, ALayerOffOrFrozenInTheFileStartsUncheckedAndUndrawn)
{
    // Flags 1: frozen; a negative colour: off; both draw nothing until their box is switched on.
    const QByteArray dxf = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
                           "0\nLAYER\n2\nShown\n70\n0\n62\n7\n"
                           "0\nLAYER\n2\nFrozen\n70\n1\n62\n7\n"
                           "0\nLAYER\n2\nOff\n70\n0\n62\n-7\n"
                           "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                           "0\nLINE\n8\nFrozen\n10\n1\n20\n5\n11\n10\n21\n5\n"
                           "0\nLINE\n8\nOff\n10\n1\n20\n10\n11\n10\n21\n10\n"
                           "0\nENDSEC\n0\nEOF\n";
    // Shown has no lines of its own; both lines lie on Frozen and Off.
    open(folder.write(QStringLiteral("hidden.dxf"), dxf));
    ASSERT_EQ(window.conversionState().DrawingReady, 1);
    auto *list = control<QListWidget>("layerList");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
    const auto lit = [&] {
        const QImage image = window.canvas().image();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += (image.pixel(x, y) & 0xFFFFFF) != 0;
        return count;
    };
    // Only Shown is checked, and it has no lines, so the picture is black.
    EXPECT_EQ(lit(), 0);
    list->item(1)->setCheckState(Qt::Checked);
    // Checking Frozen draws its line.
    EXPECT_GT(lit(), 100);
}
} // namespace

namespace {
TEST_F(Habits, AfterAFitCtrlWheelStillKeepsThePointUnderThePointerAlsoNearTheEdge)
{
    // A drawing far from the origin, fitted: its picture no longer starts at the origin.
    control<QLineEdit>("multiplierBox")->setText(QStringLiteral("1"));
    open(writeDxf(QStringLiteral("far.dxf"), LineEntity(5000, 5000, 5010, 5004)));
    activate();
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    // The fit moved the multiplier away from 1.
    ASSERT_NE(control<QLineEdit>("multiplierBox")->text(), QStringLiteral("1"));

    // The drawing's point under viewport pixel `at`, as the status bar says it.
    const auto pointedAt = [&](QPoint at) {
        // A viewport pixel becomes a canvas pixel, then a mouse move there makes the status bar
        // show the drawing point.
        const QPointF local(at - canvasView()->pos());
        QMouseEvent move(QEvent::MouseMove, local, canvasView()->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvasView(), &move);
        // Coordinates may be negative. The pattern is static, so it is compiled once.
        static const QRegularExpression xy(QStringLiteral("x (-?[0-9.]+)  y (-?[0-9.]+)"));
        const QRegularExpressionMatch m = xy.match(window.statusText());
        EXPECT_TRUE(m.hasMatch()) << window.statusText().toStdString();
        return QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
    };
    // In at the middle, in and out again by the picture's top left corner, where the view may show
    // background beyond the picture so that the point stays put.
    const std::pair<QPoint, int> turns[] = {{{300, 200}, 120}, {{4, 4}, 120}, {{4, 4}, -120}, {{4, 4}, -120}};
    for (const auto &[at, delta] : turns) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y() << " by " << delta);
        const QPointF before = pointedAt(at);
        const QString multiplierBefore = control<QLineEdit>("multiplierBox")->text();
        // The wheel helper takes canvas pixels, hence the shift by the view's position.
        wheel(at - canvasView()->pos(), {0, delta}, Qt::ControlModifier);
        // Each turn must zoom, or the comparison below would prove nothing.
        ASSERT_NE(control<QLineEdit>("multiplierBox")->text(), multiplierBefore);
        double multiplier = 0;
        ASSERT_TRUE(ParseSettingNumber(control<QLineEdit>("multiplierBox")->text(), multiplier));
        const QPointF after = pointedAt(at);
        // Within a pixel and a half of the new scale.
        EXPECT_NEAR(after.x(), before.x(), 1.5 / multiplier);
        EXPECT_NEAR(after.y(), before.y(), 1.5 / multiplier);
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}
} // namespace
