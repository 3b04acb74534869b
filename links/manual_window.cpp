#include "manual_window.h"

#include "site.h"

#include <QUrl>

ManualWindow::ManualWindow(QWidget *owner)
    : QTextBrowser(owner)
{
    setWindowFlags(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("manual"));
    setWindowTitle(tr("Vantorel manual"));
    // The manual's own addresses stay in this window; the site's go to no browser from here.
    setOpenExternalLinks(false);
    setSource(QUrl(QStringLiteral("qrc:/vantorel/manual.html")));
    resize(640, 720);
}

void ShowHelp(QWidget *owner, QPointer<ManualWindow> &window)
{
    if (OpenHelpPage())
        return;
    if (!window)
        window = new ManualWindow(owner);
    window->show();
    window->raise();
    window->activateWindow();
}
