#include "site.h"

#include "desktop.h"

#include <QUrl>

QString SiteAddress(const QString &path)
{
    QString root = QStringLiteral(VANTOREL_SITE_URL);
    // A packager may configure the root with a trailing slash; paths bring their own.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + path;
}

QString SiteHost()
{
    return QUrl(SiteAddress()).host();
}

void OpenSitePage(const QString &path)
{
    OpenAddress(QUrl(SiteAddress(path)));
}

bool OpenHelpPage()
{
    return OpenAddress(QUrl(SiteAddress(QStringLiteral("/vantorel_helpv1_0.aspx"))));
}
