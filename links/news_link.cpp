#include "news_link.h"

#include "desktop.h"
#include "link_label.h"
#include "site.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <optional>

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
void Download(const NewsSource &source)
{
    QDir().mkpath(QFileInfo(source.localPath).absolutePath());
    QSaveFile file(source.localPath);
    if (!file.open(QIODevice::WriteOnly))
        return;

    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(source.remote));
    bool refused = false;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > source.maxBytes) {
            refused = true;
            reply->abort();
        }
    });
    const auto take = [&] {
        if (file.size() + reply->bytesAvailable() > source.maxBytes) {
            refused = true;
            reply->abort();
            return;
        }
        file.write(reply->readAll());
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(source.timeout);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!refused && reply->error() == QNetworkReply::NoError)
        take();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (refused || reply->error() != QNetworkReply::NoError || status != 200) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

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

void LoadNewsLink(QWidget *window, LinkLabel *link, QString &newsTarget, const NewsSource &source)
{
    window->setCursor(Qt::WaitCursor);
    Download(source);
    window->unsetCursor();

    const std::optional<NewsFields> news = ReadNewsFile(source.localPath);
    if (news) {
        newsTarget = news->target;
        link->setCaption(news->caption);
    } else {
        newsTarget = SiteAddress();
        link->setCaption(SiteHost());
    }
    link->setToolTip(newsTarget);
}

void OpenNewsLink(const QString &newsTarget)
{
    OpenAddress(QUrl(newsTarget));
}
