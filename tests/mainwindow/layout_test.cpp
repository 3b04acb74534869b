#include "form_fixture.h"

#include "form3.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <cmath>

namespace {
// The design, written out again here so that the window is checked against it, not against itself.
struct Expected
{
    const char *name;
    const char *text; // nullptr: no text to check
    int left, top, width, height; // twips, relative to the container
    const char *toolTip; // nullptr: none
};

constexpr Expected Design[] = {
    {"Command1", "Open", 210, 105, 645, 435, "Open DXF file."},
    {"Command2", "Save", 945, 105, 645, 435, "Save drawing as image file."},
    {"Command3", "Help", 1680, 105, 645, 435, "Get help."},
    {"Command4", "About", 2415, 105, 645, 435, "About."},
    {"Label1", "DXF Multiplier", 3150, 105, 750, 435, "Enter DXF multuplier."},
    {"Text1", "17.8", 3990, 210, 540, 285, "Enter DXF multuplier."},
    {"Label2", "Draw Width:", 4620, 105, 645, 435, "Enter line width."},
    {"Text2", "1", 5355, 210, 540, 285, "Enter line width."},
    {"Label3", "Margin: % of drawing size", 5985, 105, 1065, 435, "Enter margin."},
    {"Text3", "0", 7140, 210, 540, 285, "Enter margin."},
    {"Label4", " Line Color", 7770, 105, 435, 435, "Click to change color."},
    {"Picture2", nullptr, 8295, 210, 330, 285, "Click to change color."},
    {"Label5", "Background Color", 8715, 105, 960, 435, "Click to change color."},
    {"Picture3", nullptr, 9765, 210, 330, 285, "Click to change color."},
    {"Command5", "Apply", 10290, 105, 645, 435, "Apply new setting."},
    {"Frame3", " Drawing ", 105, 630, 10935, 7260, nullptr},
    {"Frame1", nullptr, 105, 315, 10410, 6525, nullptr},
    {"Picture1", nullptr, 0, 0, 10410, 6525, nullptr},
    {"HScroll1", nullptr, 80, 6850, 10490, 225, nullptr},
    {"VScroll1", nullptr, 10540, 315, 225, 6540, nullptr},
    {"Picture7", nullptr, 1365, 210, 540, 15, nullptr},
    {"Picture6", nullptr, 3360, 210, 645, 15, nullptr},
};

int px(int twips) { return int(std::nearbyint(twips / 15.0)); }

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

class Layout : public FormTest, public ::testing::WithParamInterface<Expected>
{
};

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

INSTANTIATE_TEST_SUITE_P(Form1, Layout, ::testing::ValuesIn(Design),
                         [](const auto &info) { return std::string(info.param.name); });

using Form1Window = FormTest;

TEST_F(Form1Window, IsAFixedWindowThatMinimisesButDoesNotMaximise)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vantorel v1.0"));
    EXPECT_EQ(form.minimumSize(), QSize(744, 550));
    EXPECT_EQ(form.maximumSize(), QSize(744, 550));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(Form1Window, NestsTheViewportInTheDrawingFrame)
{
    EXPECT_EQ(control<QWidget>("Frame1")->parentWidget(), control<QWidget>("Frame3"));
    EXPECT_EQ(canvasView()->parentWidget(), control<QWidget>("Frame1"));
    EXPECT_EQ(hbar()->parentWidget(), control<QWidget>("Frame3"));
    EXPECT_EQ(hbar()->orientation(), Qt::Horizontal);
    EXPECT_EQ(vbar()->orientation(), Qt::Vertical);
    EXPECT_TRUE(control<QWidget>("Picture7")->isVisibleTo(&form));
    EXPECT_FALSE(control<QWidget>("Picture6")->isVisibleTo(&form));
    EXPECT_EQ(control<QWidget>("VBLink1")->pos(), QPoint(7, 532));
}

TEST_F(Form1Window, UsesTahomaAndAHighlightedFrameCaption)
{
    for (const char *name : {"Command1", "Label3", "Text1", "Frame3"}) {
        const QFont font = control<QWidget>(name)->font();
        EXPECT_EQ(font.families().value(0), QStringLiteral("Tahoma")) << name;
        EXPECT_EQ(font.pixelSize(), 11) << name; // 8.25 pt at 96 dots per inch
        EXPECT_FALSE(font.bold()) << name;
    }
    const QPalette palette = control<QWidget>("Frame3")->palette();
    EXPECT_EQ(palette.color(QPalette::WindowText), palette.color(QPalette::Highlight));
}

TEST_F(Form1Window, TabsThroughTheControlsInDesignOrder)
{
    activate();
    control<QWidget>("Command1")->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int i = 0; i < 14; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The swatches take their designed places, 8 and 14, after the settings boxes.
    EXPECT_EQ(order, QStringList({"Command1", "Command2", "Command3", "Command4", "Text1", "Text2", "Text3",
                                  "Command5", "Picture2", "Picture3", "VScroll1", "HScroll1", "VBLink1", "Command1"}));
}

TEST_F(Form1Window, StartsWithABlackCanvasTheDesignSettingsAndNoDrawing)
{
    EXPECT_EQ(form.canvas().width(), 10410.0f);
    EXPECT_EQ(form.canvas().height(), 6525.0f);
    const QImage image = form.canvas().image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(694, 435));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
    EXPECT_EQ(form.canvas().foreColor(), 0xFFFFFFu);
    EXPECT_EQ(form.canvas().drawWidth(), 1);

    const DrawingSettings s = form.settings();
    EXPECT_EQ(s.multiplier, QStringLiteral("17.8"));
    EXPECT_EQ(s.drawWidth, QStringLiteral("1"));
    EXPECT_EQ(s.margin, QStringLiteral("0"));
    EXPECT_EQ(s.lineColor, 0xFFFFFFu);
    EXPECT_EQ(s.backColor, 0x000000u);

    EXPECT_EQ(form.conversionState().DrawingReady, 0);
    EXPECT_TRUE(form.conversionState().DxfFileName.isEmpty());
    EXPECT_EQ(form.conversionState().MaxX, 10410);
    EXPECT_EQ(form.conversionState().MaxY, 6525);
    EXPECT_EQ(canvasView()->pos(), QPoint(0, 0));
    EXPECT_FALSE(canvasView()->customPointer());
}

TEST_F(Form1Window, LeavesTheSplashLoadedButHiddenAndItselfNotYetShown)
{
    Form3 *splash = form.findChild<Form3 *>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isWindow());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(splash->size(), QSize(309, 387));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Vantorel v1.0"));
    EXPECT_EQ(splash->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Please wait . . . . Loading "));
    const QLabel *logo = splash->findChild<QLabel *>(QStringLiteral("Picture1"));
    EXPECT_EQ(logo->geometry(), QRect(0, 49, 309, 309));
    EXPECT_EQ(logo->pixmap().size(), QSize(312, 312));
}

TEST_F(Form1Window, ClosingItClosesEveryOtherWindow)
{
    form.show();
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    form.close();
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Form1Window, HandHoldersCarryTheHandCursors)
{
    for (const auto &[name, hand] : {std::pair{"Picture7", CanvasView::Hand::Open}, std::pair{"Picture6", CanvasView::Hand::Closed}}) {
        const QCursor cursor = control<QWidget>(name)->cursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << name;
        EXPECT_EQ(cursor.hotSpot(), QPoint(10, 14)) << name;
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << name;
        EXPECT_EQ(cursor.pixmap().toImage(), HandCursor(hand).pixmap().toImage()) << name;
    }
    EXPECT_NE(HandCursor(CanvasView::Hand::Open).pixmap().toImage(), HandCursor(CanvasView::Hand::Closed).pixmap().toImage());
}
} // namespace
