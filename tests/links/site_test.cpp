#include "desktop.h"
#include "site.h"

#include <QUrl>

#include <gtest/gtest.h>

TEST(Site, AddressesDeriveFromTheConfiguredRoot)
{
    const QString root = QStringLiteral(VANTOREL_SITE_URL);
    EXPECT_EQ(SiteAddress(), root);
    EXPECT_EQ(SiteAddress("/vantorel.aspx"), root + "/vantorel.aspx");
    EXPECT_EQ(SiteHost(), QUrl(root).host());
    EXPECT_FALSE(SiteHost().isEmpty());
}

TEST(Site, HelpOpensTheHelpPage)
{
    QList<QUrl> opened;
    SetAddressOpener([&](const QUrl &url) { opened.append(url); return true; });
    OpenHelpPage();
    SetAddressOpener({});
    EXPECT_EQ(opened, QList<QUrl>({QUrl(QStringLiteral(VANTOREL_SITE_URL) + "/vantorel_helpv1_0.aspx")}));
}
