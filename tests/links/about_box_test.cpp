#include "about_box.h"
#include "design_units.h"
#include "desktop.h"
#include "link_label.h"

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Waits until `window` is the application's active window; Qt's own wait
// counts a tool window as active whenever its owner is.
bool WaitActive(QWidget *window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

class AboutBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetBeeper([this] { ++beeps; });
        SetAddressOpener([this](const QUrl &url) { opened.append(url.toString()); return true; });
        owner = std::make_unique<QWidget>();
        owner->resize(400, 300);
        owner->show();
        owner->activateWindow();
        ASSERT_TRUE(WaitActive(owner.get()));
    }

    void TearDown() override
    {
        owner.reset();
        SetBeeper({});
        SetAddressOpener({});
    }

    void Open()
    {
        ShowAboutBox(owner.get(), box);
        ASSERT_TRUE(box);
        ASSERT_TRUE(WaitActive(box));
    }

    LinkLabel *Link(const char *name) const { return box->findChild<LinkLabel *>(name); }

    std::unique_ptr<QWidget> owner;
    QPointer<AboutBox> box;
    int beeps = 0;
    QStringList opened;
};

int CountTopLevelAboutBoxes()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += qobject_cast<AboutBox *>(widget) != nullptr;
    return count;
}

TEST_F(AboutBoxTest, NoticeHasFiveParagraphsAndExactlyFourLineBreaks)
{
    const QString text = AboutBox::noticeText();
    EXPECT_EQ(text.count("\r\n"), 4);
    EXPECT_EQ(text.count('\r'), 4);
    EXPECT_EQ(text.count('\n'), 4);
    EXPECT_FALSE(text.endsWith('\n'));
    const QStringList paragraphs = text.split("\r\n");
    ASSERT_EQ(paragraphs.size(), 5);
    EXPECT_EQ(paragraphs[2], "This program is provided AS IS. No guarantees are made for you by Kestrani about "
                             "the safety of your data.");
    EXPECT_EQ(paragraphs[3], "We will be glad to hear from you any suggestions, bug reports and offers.");
    EXPECT_TRUE(paragraphs[4].contains(QStringLiteral(VANTOREL_SITE_URL)));
    for (const QString &paragraph : paragraphs)
        EXPECT_FALSE(paragraph.trimmed().isEmpty());

    Open();
    const auto *notice = box->findChild<QPlainTextEdit *>("notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->document()->blockCount(), 5);
}

TEST_F(AboutBoxTest, IsAFixedToolWindowOfItsDesignSize)
{
    Open();
    EXPECT_EQ(box->windowTitle(), "About Vantorel v1.0");
    EXPECT_EQ(box->windowType(), Qt::Tool);
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_EQ(box->size(), QSize(311, 550));
    EXPECT_EQ(box->minimumSize(), box->maximumSize());
    EXPECT_TRUE(owner->isEnabled());
}

TEST_F(AboutBoxTest, LinksStandAtTheirPlacesInTabOrder)
{
    struct Case {
        const char *name;
        const char *caption;
        int left, top; // twips
    };
    const Case cases[] = {
        {"logoLink", "What does this logo mean?", 1365, 5460}, {"homeLink", "Vantorel Home Page", 2250, 7980},
        {"feedbackLink", "Feedback or Report a Bug", 2565, 7665},  {"makerLink", "Kestrani", 255, 7980},
        {"workingsLink", "How does this program work?", 157, 7665},
    };
    Open();
    QWidget *focus = box->findChild<QWidget *>("logo");
    ASSERT_TRUE(focus->hasFocus());
    for (const Case &c : cases) {
        const LinkLabel *link = Link(c.name);
        ASSERT_NE(link, nullptr) << c.name;
        EXPECT_EQ(link->caption(), c.caption);
        EXPECT_EQ(link->pos(), QPoint(TwipsToPixels(c.left), TwipsToPixels(c.top))) << c.name;
        EXPECT_EQ(link->foreColor(), BgrColor(0xFF0000)) << c.name;
        focus = focus->nextInFocusChain();
        EXPECT_EQ(focus, link) << c.name;
    }
    EXPECT_EQ(focus->nextInFocusChain(), box->findChild<QWidget *>("notice"));
}

TEST_F(AboutBoxTest, EachLinkOpensItsPageAndStaysUnvisited)
{
    const QString root = QStringLiteral(VANTOREL_SITE_URL);
    struct Case {
        const char *name;
        QString address;
    };
    const Case cases[] = {
        {"homeLink", root + "/vantorel.aspx"},
        {"feedbackLink", root + "/contactus.aspx"},
        {"makerLink", root},
        {"workingsLink", root + "/vantorel_algorithm.aspx"},
    };
    Open();
    for (const Case &c : cases) {
        opened.clear();
        QTest::mouseClick(Link(c.name), Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(opened, QStringList{c.address}) << c.name;
        EXPECT_EQ(Link(c.name)->state(), 0) << c.name;
    }
}

TEST_F(AboutBoxTest, EnterOnATabbedToLinkDoesWhatAClickDoes)
{
    Open();
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_TRUE(Link("homeLink")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{QStringLiteral(VANTOREL_SITE_URL) + "/vantorel.aspx"});
}

TEST_F(AboutBoxTest, LogoLinkShowsTheInformationBoxWithoutABeep)
{
    Open();
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
        auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(message, nullptr);
        title = message->windowTitle();
        text = message->text();
        icon = message->icon();
        buttons = message->standardButtons();
        message->accept();
    });
    QTest::mouseClick(Link("logoLink"), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(title, "Vantorel");
    EXPECT_EQ(text, "An ellipse with a ratio between major and minor axes = 3:1 rotated 360 degree! " +
                        QUrl(QStringLiteral(VANTOREL_SITE_URL)).host());
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(AboutBoxTest, ActivatingTheOwnerBeepsAndTheBoxTakesTheFocusBack)
{
    Open();
    owner->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return beeps > 0; }));
    EXPECT_TRUE(WaitActive(box));
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(AboutBoxTest, TheRuleHoldsOnceTheLogoMessageHasClosed)
{
    Open();
    QTimer::singleShot(0, [] {
        auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(message, nullptr);
        message->accept();
    });
    QTest::mouseClick(Link("logoLink"), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(beeps, 0);
    // As a window manager may, the activation goes from the closed message to the owner.
    owner->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return beeps > 0; }));
    EXPECT_TRUE(WaitActive(box));
    EXPECT_EQ(beeps, 1);
}

TEST_F(AboutBoxTest, ClosingDoesNotBeep)
{
    Open();
    box->close();
    // As a window manager does, hand the activation back to the owner.
    owner->activateWindow();
    ASSERT_TRUE(WaitActive(owner.get()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(beeps, 0);
}

TEST_F(AboutBoxTest, OnlyOneInstanceWhichIsBuiltAgainAfterClosing)
{
    Open();
    AboutBox *first = box;
    ShowAboutBox(owner.get(), box);
    EXPECT_EQ(box, first);
    EXPECT_EQ(CountTopLevelAboutBoxes(), 1);

    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(box.isNull());
    EXPECT_EQ(CountTopLevelAboutBoxes(), 0);

    Open();
    EXPECT_EQ(CountTopLevelAboutBoxes(), 1);
    EXPECT_EQ(box->findChild<QPlainTextEdit *>("notice")->toPlainText().count('\n'), 4);
}

} // namespace
