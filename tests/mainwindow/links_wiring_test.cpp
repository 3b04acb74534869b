/*
 * Checks where the news link, Help and About lead. The address opener is replaced by a recorder,
 * so no browser opens and each test can read the addresses it was asked for.
 */
#include "main_window_fixture.h"

#include "about_box.h"
#include "desktop.h"
#include "link_label.h"
#include "site.h"

#include <QApplication>
#include <QTest>

namespace {
class LinksWiring : public MainWindowTest
{
protected:
    LinksWiring()
    {
        // Returning true reports each address as opened. The fixture's destructor clears the
        // opener, so this lambda is never called after its object is gone.
        SetAddressOpener([this](const QUrl &url) { opened << url.toString(); return true; });
    }
    QStringList opened;
};

TEST_F(LinksWiring, NewsLinkFallsBackToTheSiteWithoutNetworkOrCopy)
{
    LinkLabel *link = control<LinkLabel>("newsLink");
    EXPECT_EQ(link->caption(), SiteHost());
    EXPECT_EQ(link->toolTip(), SiteAddress());
    EXPECT_EQ(window.newsLinkTarget(), SiteAddress());
    EXPECT_EQ(link->pos(), QPoint(7, 532));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(opened, QStringList{SiteAddress()});
}

TEST_F(LinksWiring, HelpOpensTheHelpPage)
{
    click("helpButton");
    EXPECT_EQ(opened, QStringList{SiteAddress(QStringLiteral("/vantorel_helpv1_0.aspx"))});
}

TEST_F(LinksWiring, AboutShowsOneAboutBox)
{
    // A second click must reuse the first box rather than add another. Afterwards all about boxes
    // are closed, so none stays among the top-level widgets later tests count.
    click("aboutButton");
    click("aboutButton");
    int boxes = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<AboutBox *>(top) && top->isVisible())
            ++boxes;
    EXPECT_EQ(boxes, 1);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (qobject_cast<AboutBox *>(top))
            top->close();
}
} // namespace
