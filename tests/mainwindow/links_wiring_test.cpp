#include "form_fixture.h"

#include "desktop.h"
#include "form2.h"
#include "site.h"
#include "vblink.h"

#include <QApplication>
#include <QTest>

namespace {
class LinksWiring : public FormTest
{
protected:
    LinksWiring()
    {
        SetAddressOpener([this](const QUrl &url) { opened << url.toString(); });
    }
    QStringList opened;
};

TEST_F(LinksWiring, NewsLinkFallsBackToTheSiteWithoutNetworkOrCopy)
{
    VBLink *link = control<VBLink>("VBLink1");
    EXPECT_EQ(link->Caption(), SiteHost());
    EXPECT_EQ(link->toolTip(), SiteAddress());
    EXPECT_EQ(form.newsLinkTarget(), SiteAddress());
    EXPECT_EQ(link->pos(), QPoint(7, 532));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(opened, QStringList{SiteAddress()});
}

TEST_F(LinksWiring, HelpOpensTheHelpPage)
{
    click("Command3");
    EXPECT_EQ(opened, QStringList{SiteAddress(QStringLiteral("/vantorel_helpv1_0.aspx"))});
}

TEST_F(LinksWiring, AboutShowsOneAboutBox)
{
    click("Command4");
    click("Command4");
    int boxes = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<Form2 *>(window) && window->isVisible())
            ++boxes;
    EXPECT_EQ(boxes, 1);
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<Form2 *>(window))
            window->close();
}
} // namespace
