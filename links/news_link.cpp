#include "news_link.h"

#include "desktop.h"
#include "link_label.h"
#include "site.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace {

struct NewsFields {
    QString caption;
    QString target;
};

// Cuts text into fields the way sequential "Input #" reading does: blanks
// before a field are skipped; a quoted field runs to the next quote and may
// hold commas; any other field ends at a comma or a line end.
class FieldReader
{
public:
    explicit FieldReader(const QString &text) : text_(text) {}

    // Returns the next field, or nothing at the end of the text.
    std::optional<QString> Next()
    {
        while (pos_ < text_.size() && IsBlank(text_.at(pos_)))
            ++pos_;
        if (pos_ >= text_.size())
            return std::nullopt;
        QString field;
        if (text_.at(pos_) == QLatin1Char('"')) {
            const qsizetype close = text_.indexOf(QLatin1Char('"'), pos_ + 1);
            const qsizetype end = close < 0 ? text_.size() : close;
            field = text_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            // Whatever follows the closing quote up to the delimiter is dropped.
            while (pos_ < text_.size() && !IsDelimiter(text_.at(pos_)))
                ++pos_;
        } else {
            const qsizetype start = pos_;
            while (pos_ < text_.size() && !IsDelimiter(text_.at(pos_)))
                ++pos_;
            field = text_.mid(start, pos_ - start);
            while (!field.isEmpty() && IsBlank(field.back()))
                field.chop(1);
        }
        SkipDelimiter();
        return field;
    }

private:
    static bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
    static bool IsDelimiter(QChar c)
    {
        return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }

    void SkipDelimiter()
    {
        if (pos_ >= text_.size())
            return;
        if (text_.at(pos_) == QLatin1Char(',')) {
            ++pos_;
            return;
        }
        if (text_.at(pos_) == QLatin1Char('\r'))
            ++pos_;
        if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('\n'))
            ++pos_;
    }

    QString text_;
    qsizetype pos_ = 0;
};

// Copies the remote file over the local one, but only a whole body with status
// 200 within the size limit: anything less leaves the earlier copy as it was.
// It runs in the background and calls `done` once, when it has ended either way.
class Download : public QObject
{
public:
    Download(const NewsSource &source, std::function<void()> done, QObject *parent)
        : QObject(parent), m_source(source), m_done(std::move(done)), m_file(source.localPath)
    {
        QDir().mkpath(QFileInfo(source.localPath).absolutePath());
        if (!m_file.open(QIODevice::WriteOnly)) {
            QTimer::singleShot(0, this, [this] { end(false); });
            return;
        }
        m_reply = m_manager.get(QNetworkRequest(source.remote));
        connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
            if (m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > m_source.maxBytes)
                refuse();
        });
        connect(m_reply, &QNetworkReply::readyRead, this, &Download::take);
        connect(m_reply, &QNetworkReply::finished, this, &Download::finish);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, m_reply, &QNetworkReply::abort);
        m_deadline.start(source.timeout);
    }

private:
    void refuse()
    {
        m_refused = true;
        m_reply->abort();
    }

    void take()
    {
        if (m_refused)
            return;
        if (m_file.size() + m_reply->bytesAvailable() > m_source.maxBytes) {
            refuse();
            return;
        }
        m_file.write(m_reply->readAll());
    }

    void finish()
    {
        if (!m_refused && m_reply->error() == QNetworkReply::NoError)
            take();
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        end(!m_refused && m_reply->error() == QNetworkReply::NoError && status == 200);
    }

    void end(bool whole)
    {
        m_deadline.stop();
        if (whole)
            m_file.commit();
        else
            m_file.cancelWriting();
        if (m_done)
            std::exchange(m_done, {})();
        deleteLater();
    }

    NewsSource m_source;
    std::function<void()> m_done;
    QSaveFile m_file;
    QNetworkAccessManager m_manager;
    QNetworkReply *m_reply = nullptr;
    QTimer m_deadline;
    bool m_refused = false;
};

// Reads the caption and the target from the local copy; nothing when the
// file is missing, holds fewer than two fields, or names anything but a web page.
std::optional<NewsFields> ReadNewsFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    // Editors on the site's side may start the file with a byte-order mark.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    FieldReader reader(text);
    const std::optional<QString> caption = reader.Next();
    const std::optional<QString> target = reader.Next();
    if (!caption || !target)
        return std::nullopt;
    // Nothing from the network reaches the desktop unless it is a web page.
    const QUrl url(*target, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return NewsFields{*caption, *target};
}

} // namespace

NewsSource NewsSource::standard()
{
    return {QUrl(SiteAddress(QStringLiteral("/Documents/vantorel"))),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/vantorel"),
            std::chrono::seconds(10), 64 * 1024};
}

namespace {
// Shows the local copy's caption and target on `link`, or the site when there is none; returns the target.
QString showNews(LinkLabel *link, const NewsSource &source)
{
    const std::optional<NewsFields> news = ReadNewsFile(source.localPath);
    const QString target = news ? news->target : SiteAddress();
    link->setCaption(news ? news->caption : SiteHost());
    link->setToolTip(target);
    return target;
}
} // namespace

void LoadNewsLink(QWidget *window, LinkLabel *link, QString &newsTarget, const NewsSource &source)
{
    window->setCursor(Qt::WaitCursor);
    QEventLoop loop;
    bool ended = false;
    new Download(source, [&] { ended = true; loop.quit(); }, nullptr);
    if (!ended)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    window->unsetCursor();
    newsTarget = showNews(link, source);
}

void FetchNewsLink(LinkLabel *link, const NewsSource &source, const std::function<void(const QString &)> &targetSet)
{
    targetSet(showNews(link, source));
    const QPointer<LinkLabel> alive(link);
    new Download(source, [alive, source, targetSet] {
        if (alive)
            targetSet(showNews(alive, source));
    }, link);
}

void OpenNewsLink(const QString &newsTarget)
{
    OpenAddress(QUrl(newsTarget));
}
