#include "design_units.h"
#include "link_label.h"
#include "property_store.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window that counts the keys that reach it past its children.
class KeyCountingWindow : public QWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keys;
        QWidget::keyPressEvent(event);
    }
};

// Solid pixels only, so that the caption's colour can be read back exactly.
QFont PlainFont(int pixels)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

int CountPixels(const QImage &image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

class LinkLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<KeyCountingWindow>();
        window->resize(300, 120);
        window->setFont(PlainFont(12));
        PropertyStore store;
        store.write("Caption", QStringLiteral("Read the news"), QStringLiteral("newsLink"));
        link = LinkLabel::create(window.get(), "newsLink", store, 50 * TwipsPerScreenPixel, 40 * TwipsPerScreenPixel);
        // The window keeps the focus, so that the link starts without its underline.
        window->setFocusPolicy(Qt::StrongFocus);
        window->show();
        window->activateWindow();
        window->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == window.get(); }));
    }

    void TearDown() override
    {
        if (QWidget::mouseGrabber())
            QWidget::mouseGrabber()->releaseMouse();
    }

    // Moves the pointer to `local` pixels of the link, through the window system.
    void MoveTo(QPoint local) { QTest::mouseMove(link, local); }

    QSize CaptionExtent() const
    {
        const QFontMetrics metrics(link->linkFont());
        return QSize(metrics.horizontalAdvance(link->caption()), metrics.height());
    }

    std::unique_ptr<KeyCountingWindow> window;
    LinkLabel *link = nullptr;
};

TEST_F(LinkLabelTest, CreatedFromItsStoreAtItsPlaceWithTheExtentOfItsCaption)
{
    EXPECT_EQ(link->caption(), "Read the news");
    EXPECT_EQ(link->linkFont(), window->font());
    EXPECT_EQ(link->state(), 0);
    EXPECT_EQ(link->pos(), QPoint(50, 40));
    EXPECT_FALSE(link->underlined());
    EXPECT_EQ(link->size(), CaptionExtent());
    EXPECT_FALSE(link->initializing);
}

TEST_F(LinkLabelTest, StateChoosesTheColour)
{
    struct Case {
        int state;
        quint32 bgr;
    };
    const Case cases[] = {{0, 0xFF0000}, {1, 0x800080}, {-1, 0x800080}, {2, 0x800080}, {0, 0xFF0000}};
    for (const Case &c : cases) {
        link->setState(c.state);
        const QColor expected = BgrColor(c.bgr);
        EXPECT_EQ(link->foreColor(), expected) << "State " << c.state;
        const QImage picture = link->grab().toImage();
        EXPECT_GT(CountPixels(picture, expected), 20) << "State " << c.state;
        EXPECT_EQ(CountPixels(picture, BgrColor(c.bgr == 0xFF0000 ? 0x800080 : 0xFF0000)), 0);
    }
    EXPECT_EQ(BgrColor(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(BgrColor(0x800080), QColor(128, 0, 128));
}

TEST_F(LinkLabelTest, CaptionRefitsTheSizeAndStateDoesNot)
{
    const QSize before = link->size();
    link->setCaption("Read all the news of the week");
    EXPECT_GT(link->width(), before.width());
    EXPECT_EQ(link->size(), CaptionExtent());

    const QSize fitted = link->size();
    link->setState(1);
    EXPECT_EQ(link->size(), fitted);
}

TEST_F(LinkLabelTest, FontObjectChangesShowOnlyAtTheNextRefit)
{
    const QSize before = link->size();
    link->linkFont().setPixelSize(24);
    EXPECT_EQ(link->size(), before);

    link->setCaption(link->caption());
    EXPECT_EQ(link->size(), CaptionExtent());
    EXPECT_GT(link->height(), before.height());
}

TEST_F(LinkLabelTest, NeitherFitsNorPaintsWhileInitializing)
{
    const QSize before = link->size();
    link->initializing = true;
    link->setCaption("A much longer caption than before");
    link->setLinkFont(PlainFont(20));
    EXPECT_EQ(link->size(), before);
    EXPECT_EQ(CountPixels(link->grab().toImage(), BgrColor(0xFF0000)), 0);

    link->initializing = false;
    link->fitToCaption();
    EXPECT_EQ(link->size(), CaptionExtent());
    EXPECT_GT(CountPixels(link->grab().toImage(), BgrColor(0xFF0000)), 20);
}

TEST_F(LinkLabelTest, InitPropertiesUsesTheNameAndTheContainersFont)
{
    LinkLabel fresh(window.get());
    fresh.setObjectName("helpLink");
    fresh.initProperties();
    EXPECT_EQ(fresh.caption(), "helpLink");
    EXPECT_EQ(fresh.linkFont(), window->font());
    EXPECT_EQ(fresh.foreColor(), BgrColor(0xFF0000));
    EXPECT_FALSE(fresh.initializing);
}

TEST_F(LinkLabelTest, DefaultsAreNotWrittenAndTheRestReadsBack)
{
    LinkLabel plain(window.get());
    plain.setObjectName("siteLink");
    plain.initProperties();
    PropertyStore empty;
    plain.writeProperties(empty);
    EXPECT_TRUE(empty.keys().isEmpty());

    link->setState(-1);
    link->setLinkFont(PlainFont(16));
    PropertyStore store;
    link->writeProperties(store);
    EXPECT_EQ(store.keys(), QStringList({"Caption", "Font", "State"}));

    LinkLabel copy(window.get());
    copy.setObjectName("newsLink");
    copy.readProperties(store);
    EXPECT_EQ(copy.caption(), "Read the news");
    EXPECT_EQ(copy.linkFont(), PlainFont(16));
    EXPECT_EQ(copy.state(), -1);
    EXPECT_EQ(copy.foreColor(), BgrColor(0x800080));
}

TEST_F(LinkLabelTest, EnteringTakesTheCaptureTheHandAndTheUnderline)
{
    ASSERT_FALSE(link->hovering);
    ASSERT_EQ(QWidget::mouseGrabber(), nullptr);
    MoveTo(QPoint(5, 5));
    EXPECT_TRUE(link->hovering);
    EXPECT_EQ(QWidget::mouseGrabber(), link);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(link->underlined());
}

TEST_F(LinkLabelTest, TheSecondMovementEndsTheHoverOnlyOutsideTheEdges)
{
    struct Case {
        const char *where;
        int x, y; // pixels; negative width or height counts from the far edge
        bool inside;
    };
    const int w = link->width();
    const int h = link->height();
    const Case cases[] = {
        {"centre", w / 2, h / 2, true},
        {"bottom-right edge", w, h, true},
        {"left edge", 0, h / 2, true},
        {"past the right edge", w + 1, h / 2, false},
        {"past the bottom edge", w / 2, h + 1, false},
        {"left of the link", -1, h / 2, false},
        {"above the link", w / 2, -1, false},
    };
    for (const Case &c : cases) {
        MoveTo(QPoint(3, 3));
        ASSERT_TRUE(link->hovering) << c.where;
        MoveTo(QPoint(c.x, c.y));
        EXPECT_EQ(link->hovering, c.inside) << c.where;
        EXPECT_EQ(link->underlined(), c.inside) << c.where;
        EXPECT_EQ(QWidget::mouseGrabber() == link, c.inside) << c.where;
        if (c.inside)
            MoveTo(QPoint(w + 10, h + 10));
        ASSERT_FALSE(link->hovering) << c.where;
    }
}

TEST_F(LinkLabelTest, FocusUnderlinesAndLosingItEndsTheHoverButKeepsTheCapture)
{
    link->setFocus();
    ASSERT_TRUE(link->hasFocus());
    EXPECT_TRUE(link->underlined());

    MoveTo(QPoint(5, 5));
    ASSERT_TRUE(link->hovering);
    link->clearFocus();
    EXPECT_FALSE(link->underlined());
    EXPECT_FALSE(link->hovering);
    EXPECT_EQ(QWidget::mouseGrabber(), link);

    // Still capturing, the next movement anywhere hovers again; the one after ends it.
    MoveTo(QPoint(-20, -20));
    EXPECT_TRUE(link->hovering);
    EXPECT_TRUE(link->underlined());
    MoveTo(QPoint(-21, -20));
    EXPECT_FALSE(link->hovering);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(LinkLabelTest, LeavingWithThePointerRemovesTheUnderlineEvenWithTheFocus)
{
    link->setFocus();
    MoveTo(QPoint(5, 5));
    MoveTo(QPoint(-5, -5));
    EXPECT_TRUE(link->hasFocus());
    EXPECT_FALSE(link->underlined());
}

TEST_F(LinkLabelTest, EnterRaisesClickOnceAndGoesNoFurther)
{
    QSignalSpy clicks(link, &LinkLabel::clicked);
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(window->keys, 0);

    QTest::keyClick(link, Qt::Key_Enter);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(window->keys, 0);
}

TEST_F(LinkLabelTest, OtherKeysRaiseNothingAndPassOn)
{
    QSignalSpy clicks(link, &LinkLabel::clicked);
    link->setFocus();
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Escape, Qt::Key_F5})
        QTest::keyClick(link, key);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(window->keys, 4);
}

TEST_F(LinkLabelTest, ClickRaisesClickAndLeavesTheLinkUnvisited)
{
    QSignalSpy clicks(link, &LinkLabel::clicked);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(link->state(), 0);
    EXPECT_EQ(link->foreColor(), BgrColor(0xFF0000));
}

} // namespace
