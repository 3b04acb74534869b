#pragma once

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

class QWidget;
class LinkLabel;

// Where the start-up news link comes from and how long it may take.
struct NewsSource {
    QUrl remote;                          // the news file on the site
    QString localPath;                    // the copy kept between runs
    std::chrono::milliseconds timeout{};  // for the whole download
    qint64 maxBytes = 0;                  // a longer body is refused

    /// The site's "/Documents/vantorel", kept as "vantorel" in the per-user data folder; 10 s, 64 KiB.
    /// Call it after the application's name is set, which the folder depends on.
    static NewsSource standard();
};

/// Fetches the news file from `source` (blocking, hourglass on `window` meanwhile)
/// and sets `link`'s caption, its tool tip and `newsTarget` from it. Any failure
/// falls back to the site's host name and root address; nothing is reported.
void LoadNewsLink(QWidget *window, LinkLabel *link, QString &newsTarget, const NewsSource &source = NewsSource::standard());

/// The same without waiting: the link shows the local copy (or the site) at once, and the fresh news
/// once the download has ended, whenever that is; `targetSet` hears each target shown. Never fails.
void FetchNewsLink(LinkLabel *link, const NewsSource &source, const std::function<void(const QString &)> &targetSet);

/// Opens `newsTarget` in the user's browser, as a click on the news link does; nothing is reported.
void OpenNewsLink(const QString &newsTarget);
