/*
 * Checks the main window against its design. Each control named in the table must sit at its twip
 * position converted to pixels, and carry its text and tool tip. The window must also start at its
 * designed size, font, tab order, canvas and settings. Further tests resize the window to see
 * which parts stretch or move, check how the viewport, frame and bars nest, and inspect the hidden
 * splash window, the hand cursors and what closing does. Each test gets a freshly built
 * MainWindowTest fixture, so no test sees another's state.
 */
#include "main_window_fixture.h"

#include "splash_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <cmath>

namespace {
// The design, written out again here so that the window is checked against it, not against itself.
struct Expected
{
    // Looked up through control(), and also used as the instance's test name, so every entry must
    // be unique and a valid identifier.
    const char *name;
    const char *text; // nullptr: no text to check
    // Converted by px() before comparing: 105 twips is 7 pixels and 645 is 43.
    int left, top, width, height; // twips, relative to the container
    const char *toolTip; // nullptr: none
};

// Each row is one instance of the parameterised test. Rows such as viewport and canvasView are
// placed relative to their own parents, drawingFrame and viewport, as
// NestsTheViewportInTheDrawingFrame confirms.
constexpr Expected Design[] = {
    {"openButton", "Open", 210, 105, 645, 435, "Open DXF file."},
    {"saveButton", "Save", 945, 105, 645, 435, "Save drawing as image file."},
    {"helpButton", "Help", 1680, 105, 645, 435, "Get help."},
    {"aboutButton", "About", 2415, 105, 645, 435, "About."},
    {"multiplierLabel", "DXF Multiplier", 3150, 105, 750, 435, "Enter DXF multuplier."},
    {"multiplierBox", "17.8", 3990, 210, 540, 285, "Enter DXF multuplier."},
    {"drawWidthLabel", "Draw Width:", 4620, 105, 645, 435, "Enter line width."},
    {"drawWidthBox", "1", 5355, 210, 540, 285, "Enter line width."},
    {"marginLabel", "Margin: % of drawing size", 5985, 105, 1065, 435, "Enter margin."},
    {"marginBox", "0", 7140, 210, 540, 285, "Enter margin."},
    {"lineColorLabel", " Line Color", 7770, 105, 435, 435, "Click to change color."},
    {"lineColorSwatch", nullptr, 8295, 210, 330, 285, "Click to change color."},
    {"backColorLabel", "Background Color", 8715, 105, 960, 435, "Click to change color."},
    {"backColorSwatch", nullptr, 9765, 210, 330, 285, "Click to change color."},
    {"applyButton", "Apply", 10290, 105, 645, 435, "Apply new setting."},
    {"drawingFrame", " Drawing ", 105, 630, 10935, 7260, nullptr},
    {"viewport", nullptr, 105, 315, 10410, 6525, nullptr},
    {"canvasView", nullptr, 0, 0, 10410, 6525, nullptr},
    {"horizontalBar", nullptr, 80, 6850, 10490, 225, nullptr},
    {"verticalBar", nullptr, 10540, 315, 225, 6540, nullptr},
    {"openHandHolder", nullptr, 1365, 210, 540, 15, nullptr},
    {"closedHandHolder", nullptr, 3360, 210, 645, 15, nullptr},
};

// Fifteen twips make one pixel at 96 dots per inch, and the result is rounded to the nearest
// integer. So 10410 twips give 694 and 6525 give 435, the canvas image size checked below.
int px(int twips) { return int(std::nearbyint(twips / 15.0)); }

// Reads the visible text of the four widget kinds the table gives texts for. Any other kind gives
// an empty string, so a text given for such a widget would fail the check.
QString textOf(const QWidget *w)
{
    if (auto *b = qobject_cast<const QPushButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    return {};
}

class Layout : public MainWindowTest, public ::testing::WithParamInterface<Expected>
{
};

// geometry() is in the parent's coordinates, which matches the table's container-relative twips. A
// row without text skips the text check, but the tool tip is always checked: a row without one
// requires an empty tool tip.
TEST_P(Layout, PlacesTextsAndToolTipsAsDesigned)
{
    const Expected &e = GetParam();
    QWidget *w = control<QWidget>(e.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(px(e.left), px(e.top), px(e.width), px(e.height)));
    if (e.text)
        EXPECT_EQ(textOf(w), QString::fromLatin1(e.text));
    EXPECT_EQ(w->toolTip(), e.toolTip ? QString::fromLatin1(e.toolTip) : QString());
}

// The generator names each instance after its control, so a failure reports as
// MainWindow/Layout.PlacesTextsAndToolTipsAsDesigned/openButton and the like.
INSTANTIATE_TEST_SUITE_P(MainWindow, Layout, ::testing::ValuesIn(Design),
                         [](const auto &info) { return std::string(info.param.name); });

using MainWindowStart = MainWindowTest;

// The window is shown and exposed first, so sizes and the status bar's height are final. The
// status bar sits below the 744 x 550 design area, so the window's height is the design height
// plus the bar's, and that same size is its minimum hint. A maximum width above 10000 pixels shows
// it can be maximised.
TEST_F(MainWindowStart, StartsAtItsDesignedSizeWhichIsAlsoItsSmallestAndMaximises)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int status = control<QWidget>("statusBar")->height();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantorel v1.0"));
    EXPECT_EQ(window.size(), QSize(744, 550 + status));
    EXPECT_EQ(window.minimumSizeHint(), QSize(744, 550 + status));
    EXPECT_EQ(control<QWidget>("designArea")->size(), QSize(744, 550));
    EXPECT_GT(window.maximumSize().width(), 10000);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(control<QWidget>("statusBar")->geometry().top(), 550);
}

// Geometries are taken before showing, so the comparison is against the designed layout. Growing
// by 200 x 100 must leave the buttons where they are and stretch the viewport by both amounts. The
// horizontal bar moves down 100 and widens by 200, the vertical bar moves right 200 and lengthens
// by 100, and the news link moves down 100.
TEST_F(MainWindowStart, TheViewGrowsWithTheWindowAndTheControlsKeepTheirPlaces)
{
    const QRect openPlace = control<QWidget>("openButton")->geometry();
    const QRect apply = control<QWidget>("applyButton")->geometry();
    const QRect view = control<QWidget>("viewport")->geometry();
    const QRect across = hbar()->geometry();
    const QRect down = vbar()->geometry();
    const QPoint link = control<QWidget>("newsLink")->pos();
    window.show();
    window.resize(window.width() + 200, window.height() + 100);
    EXPECT_EQ(control<QWidget>("openButton")->geometry(), openPlace);
    EXPECT_EQ(control<QWidget>("applyButton")->geometry(), apply);
    EXPECT_EQ(control<QWidget>("viewport")->geometry(), view.adjusted(0, 0, 200, 100));
    EXPECT_EQ(hbar()->geometry(), across.adjusted(0, 100, 200, 100));
    EXPECT_EQ(vbar()->geometry(), down.adjusted(200, 0, 200, 100));
    EXPECT_EQ(control<QWidget>("newsLink")->pos(), link + QPoint(0, 100));

    // A drawing larger than the designed view but not the grown one needs no bars.
    open(writeDxf(QStringLiteral("wide.dxf"), LineEntity(0, 0, 45, 10)));
    // The canvas reports its size in twips, like the 10410 twip designed view width, so this shows
    // the drawing is wider than the designed view.
    EXPECT_GT(window.canvas().width(), 10410.0f);
    // In the grown view the horizontal bar's range collapses to a maximum of 1. Back at the
    // minimum size it ranges over the canvas width's excess over the view, in twips.
    EXPECT_EQ(hbar()->maximum(), 1);
    window.resize(window.minimumSizeHint());
    EXPECT_EQ(control<QWidget>("viewport")->geometry(), view);
    EXPECT_EQ(hbar()->maximum(), int(std::lround(window.canvas().width() - 10410.0f)));
}

TEST_F(MainWindowStart, NestsTheViewportInTheDrawingFrame)
{
    EXPECT_EQ(control<QWidget>("viewport")->parentWidget(), control<QWidget>("drawingFrame"));
    EXPECT_EQ(canvasView()->parentWidget(), control<QWidget>("viewport"));
    EXPECT_EQ(hbar()->parentWidget(), control<QWidget>("drawingFrame"));
    EXPECT_EQ(hbar()->orientation(), Qt::Horizontal);
    EXPECT_EQ(vbar()->orientation(), Qt::Vertical);
    EXPECT_TRUE(control<QWidget>("openHandHolder")->isVisibleTo(&window));
    EXPECT_FALSE(control<QWidget>("closedHandHolder")->isVisibleTo(&window));
    EXPECT_EQ(control<QWidget>("newsLink")->pos(), QPoint(7, 532));
}

// One control of each kind is sampled: a button, a label, an edit box and the frame. The frame's
// caption colour must equal the palette's highlight colour, whatever that is on the platform.
TEST_F(MainWindowStart, UsesTahomaAndAHighlightedFrameCaption)
{
    for (const char *name : {"openButton", "marginLabel", "multiplierBox", "drawingFrame"}) {
        const QFont font = control<QWidget>(name)->font();
        EXPECT_EQ(font.families().value(0), QStringLiteral("Tahoma")) << name;
        EXPECT_EQ(font.pixelSize(), 11) << name; // 8.25 pt at 96 dots per inch
        EXPECT_FALSE(font.bold()) << name;
    }
    const QPalette palette = control<QWidget>("drawingFrame")->palette();
    EXPECT_EQ(palette.color(QPalette::WindowText), palette.color(QPalette::Highlight));
}

TEST_F(MainWindowStart, TabsThroughTheControlsInDesignOrder)
{
    activate();
    control<QWidget>("openButton")->setFocus(Qt::TabFocusReason);
    QStringList order;
    // The name is recorded before each Tab, so 18 presses list 17 stops and then show focus
    // wrapping back to openButton.
    for (int i = 0; i < 18; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The swatches take their designed places, 8 and 14, after the settings boxes; the settings beyond
    // the design follow the designed controls.
    EXPECT_EQ(order, QStringList({"openButton", "saveButton", "helpButton", "aboutButton", "multiplierBox", "drawWidthBox", "marginBox",
                                  "applyButton", "lineColorSwatch", "backColorSwatch", "verticalBar", "horizontalBar", "newsLink",
                                  "dpiBox", "drawingColorsBox", "linetypesBox", "lineWeightsChoice", "openButton"}));
}

// The canvas reports its size in twips, while its image has that size in pixels, 694 x 435.
TEST_F(MainWindowStart, StartsWithABlackCanvasTheDesignSettingsAndNoDrawing)
{
    EXPECT_EQ(window.canvas().width(), 10410.0f);
    EXPECT_EQ(window.canvas().height(), 6525.0f);
    // Converting to RGB32 makes pixel() return a comparable colour whatever format the canvas
    // uses, and alpha is masked off. ASSERT stops at the first pixel that is not black instead of
    // reporting thousands.
    const QImage image = window.canvas().image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(694, 435));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
    EXPECT_EQ(window.canvas().foreColor(), 0xFFFFFFu);
    EXPECT_EQ(window.canvas().drawWidth(), 1);

    const DrawingSettings s = window.settings();
    EXPECT_EQ(s.multiplier, QStringLiteral("17.8"));
    EXPECT_EQ(s.drawWidth, QStringLiteral("1"));
    EXPECT_EQ(s.margin, QStringLiteral("0"));
    EXPECT_EQ(s.lineColor, 0xFFFFFFu);
    EXPECT_EQ(s.backColor, 0x000000u);

    EXPECT_EQ(window.conversionState().DrawingReady, 0);
    EXPECT_TRUE(window.conversionState().DxfFileName.isEmpty());
    // With no drawing loaded, the conversion state's extents equal the designed view in twips.
    EXPECT_EQ(window.conversionState().MaxX, 10410);
    EXPECT_EQ(window.conversionState().MaxY, 6525);
    EXPECT_EQ(canvasView()->pos(), QPoint(0, 0));
    EXPECT_FALSE(canvasView()->customPointer());
}

TEST_F(MainWindowStart, LeavesTheSplashLoadedButHiddenAndItselfNotYetShown)
{
    // The splash is a separate frameless top-level window, found as a child of the main window.
    // After construction neither it nor the main window is shown.
    SplashWindow *splash = window.findChild<SplashWindow *>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isWindow());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(splash->size(), QSize(309, 387));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("Vantorel v1.0"));
    EXPECT_EQ(splash->findChild<QLabel *>(QStringLiteral("message"))->text(), QStringLiteral("Please wait . . . . Loading "));
    const QLabel *logo = splash->findChild<QLabel *>(QStringLiteral("logo"));
    EXPECT_EQ(logo->geometry(), QRect(0, 49, 309, 309));
    // The logo image, 312 x 312, is larger than its 309 x 309 label.
    EXPECT_EQ(logo->pixmap().size(), QSize(312, 312));
}

TEST_F(MainWindowStart, ClosingItClosesEveryOtherWindow)
{
    window.show();
    // A plain top-level widget stands for any other window; closing the main window must hide it
    // too.
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    window.close();
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowStart, HandHoldersCarryTheHandCursors)
{
    // Each holder carries its hand as a 32 x 32 bitmap cursor with hot spot (10, 14), equal pixel
    // for pixel to HandCursor's image.
    for (const auto &[name, hand] : {std::pair{"openHandHolder", CanvasView::Hand::Open}, std::pair{"closedHandHolder", CanvasView::Hand::Closed}}) {
        const QCursor cursor = control<QWidget>(name)->cursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << name;
        EXPECT_EQ(cursor.hotSpot(), QPoint(10, 14)) << name;
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << name;
        EXPECT_EQ(cursor.pixmap().toImage(), HandCursor(hand).pixmap().toImage()) << name;
    }
    // The two images must differ, so the checks above could not pass with the same cursor on both
    // holders.
    EXPECT_NE(HandCursor(CanvasView::Hand::Open).pixmap().toImage(), HandCursor(CanvasView::Hand::Closed).pixmap().toImage());
}
} // namespace
