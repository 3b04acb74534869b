#include "desktop.h"
#include "link_label.h"
#include "news_link.h"
#include "property_store.h"
#include "test_http_server.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString Root = QStringLiteral(VANTOREL_SITE_URL);
const QString Host = QUrl(Root).host();

class NewsLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        window = std::make_unique<QWidget>();
        link = LinkLabel::create(window.get(), "newsLink", PropertyStore(), 105, 7980);
        source = {server.Url("/Documents/vantorel"), folder.filePath("data/vantorel"), 5s, 64 * 1024};
    }

    void Serve(const QByteArray &body) { server.SetAnswer({200, body}); }

    void WriteEarlierCopy(const QByteArray &content)
    {
        QDir().mkpath(folder.filePath("data"));
        QFile file(source.localPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray LocalCopy() const
    {
        QFile file(source.localPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    void Load() { LoadNewsLink(window.get(), link, newsTarget, source); }

    void ExpectLink(const QString &caption, const QString &target, const char *what = "")
    {
        EXPECT_EQ(link->caption(), caption) << what;
        EXPECT_EQ(newsTarget, target) << what;
        EXPECT_EQ(link->toolTip(), target) << what;
    }

    void ExpectFallback(const char *what = "") { ExpectLink(Host, Root, what); }

    QTemporaryDir folder;
    TestHttpServer server;
    std::unique_ptr<QWidget> window;
    LinkLabel *link = nullptr;
    QString newsTarget;
    NewsSource source;
};

struct FileCase {
    const char *what;
    QByteArray body;
    const char *caption; // nullptr: the fallback applies
    const char *target;
};

const FileCase FileCases[] = {
    {"two lines", "Read the news\r\nhttps://news.example/today.aspx\r\n", "Read the news",
     "https://news.example/today.aspx"},
    {"line feeds only, no final line end", "Read the news\nhttp://news.example/a", "Read the news",
     "http://news.example/a"},
    {"quoted caption with a comma", "\"News, views and more\"\r\nhttps://news.example/n\r\n", "News, views and more",
     "https://news.example/n"},
    {"unquoted comma line", "News,https://news.example/first\r\nhttps://news.example/second\r\n", "News",
     "https://news.example/first"},
    {"blanks before the fields", "   Spaced out  \r\n\t https://news.example/s\r\n", "Spaced out",
     "https://news.example/s"},
    {"byte-order mark", "\xEF\xBB\xBFMarked\r\nhttps://news.example/m\r\n", "Marked", "https://news.example/m"},
    {"a third line is ignored", "A\r\nhttps://news.example/a\r\nmore,text\r\n", "A", "https://news.example/a"},
    {"one-line file", "Only a caption\r\n", nullptr, nullptr},
    {"one line without its end", "Only a caption", nullptr, nullptr},
    {"empty file", "", nullptr, nullptr},
    {"file target", "Caption\r\nfile:///etc/passwd\r\n", nullptr, nullptr},
    {"script target", "Caption\r\njavascript:alert(1)\r\n", nullptr, nullptr},
    {"local path target", "Caption\r\n/usr/bin/xterm\r\n", nullptr, nullptr},
    {"empty quoted target", "Caption\r\n\"\"\r\n", nullptr, nullptr},
    {"other scheme", "Caption\r\nftp://news.example/file\r\n", nullptr, nullptr},
    {"web scheme without host", "Caption\r\nhttps:news\r\n", nullptr, nullptr},
};

TEST_F(NewsLinkTest, ReadsTheTwoFieldsOrFallsBack)
{
    for (const FileCase &c : FileCases) {
        QFile::remove(source.localPath);
        newsTarget.clear();
        Serve(c.body);
        Load();
        EXPECT_EQ(LocalCopy(), c.body) << c.what;
        if (c.caption)
            ExpectLink(c.caption, c.target, c.what);
        else
            ExpectFallback(c.what);
    }
}

TEST_F(NewsLinkTest, CaptionRefitsTheLink)
{
    Serve("A rather long caption for the news link\r\nhttps://news.example/\r\n");
    const int before = link->width();
    Load();
    EXPECT_GT(link->width(), before);
}

TEST_F(NewsLinkTest, NoServerAndNoCopyFallsBackAndAClickOpensTheRoot)
{
    source.remote = QUrl("http://127.0.0.1:1/Documents/vantorel");
    Load();
    ExpectFallback();
    EXPECT_EQ(LocalCopy(), "<none>");

    QStringList opened;
    SetAddressOpener([&](const QUrl &url) { opened.append(url.toString()); return true; });
    QObject::connect(link, &LinkLabel::clicked, link, [&] { OpenNewsLink(newsTarget); });
    emit link->clicked();
    SetAddressOpener({});
    EXPECT_EQ(opened, QStringList{Root});
}

TEST_F(NewsLinkTest, ASuccessfulDownloadReplacesTheEarlierCopy)
{
    WriteEarlierCopy("Old news\r\nhttps://news.example/old\r\n");
    Serve("New news\r\nhttps://news.example/new\r\n");
    Load();
    ExpectLink("New news", "https://news.example/new");
    EXPECT_EQ(LocalCopy(), "New news\r\nhttps://news.example/new\r\n");
}

// Every failed download leaves the earlier copy, which is then read.
TEST_F(NewsLinkTest, AFailedDownloadKeepsAndReadsTheEarlierCopy)
{
    const QByteArray earlier = "Old news\r\nhttps://news.example/old\r\n";
    const QByteArray large(64 * 1024 + 1, 'x');
    struct Case {
        const char *what;
        TestHttpServer::Answer answer;
        bool noServer;
    };
    const Case cases[] = {
        {"no server", {}, true},
        {"404", {404, "Gone\r\nhttps://news.example/404\r\n"}, false},
        {"500", {500, "Broken\r\nhttps://news.example/500\r\n"}, false},
        {"oversized with a length", {200, large}, false},
        {"oversized without a length", {200, large, -2}, false},
        {"length beyond the limit", {200, "Big\r\nhttps://news.example/big\r\n", 64 * 1024 + 1}, false},
        {"cut short", {200, "Cut\r\nhttps://news.example/cut\r\n", 4000}, false},
        {"slower than the time-out", {200, "Late\r\nhttps://news.example/late\r\n", -1, true}, false},
    };
    for (const Case &c : cases) {
        WriteEarlierCopy(earlier);
        server.SetAnswer(c.answer);
        source.remote = c.noServer ? QUrl("http://127.0.0.1:1/Documents/vantorel") : server.Url("/Documents/vantorel");
        source.timeout = c.answer.hold ? 200ms : 5s;
        Load();
        EXPECT_EQ(LocalCopy(), earlier) << c.what;
        ExpectLink("Old news", "https://news.example/old", c.what);
        EXPECT_EQ(QDir(folder.filePath("data")).entryList(QDir::Files), QStringList{"vantorel"}) << c.what;
    }
}

TEST_F(NewsLinkTest, ABodyOfExactlyTheLimitIsAccepted)
{
    QByteArray body = "Full\r\nhttps://news.example/full\r\n";
    body.append(QByteArray(64 * 1024 - body.size(), ' '));
    Serve(body);
    Load();
    ExpectLink("Full", "https://news.example/full");
}

TEST_F(NewsLinkTest, ASlowServerCannotHoldStartUpPastTheTimeOut)
{
    server.SetAnswer({200, "Late\r\nhttps://news.example/late\r\n", -1, true});
    source.timeout = 200ms;
    Load();
    // Returning at all proves the bound: this server never answers.
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(server.Answers(), 0);
    ExpectFallback();
}

TEST_F(NewsLinkTest, HourglassShowsOnlyDuringTheDownload)
{
    bool waitingDuringRequest = false;
    server.onRequest = [&] {
        waitingDuringRequest = window->testAttribute(Qt::WA_SetCursor) && window->cursor().shape() == Qt::WaitCursor;
    };
    Serve("Read the news\r\nhttps://news.example/\r\n");
    ASSERT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    Load();
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_TRUE(waitingDuringRequest);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST(NewsSource, StandardFetchesFromTheSiteIntoTheUsersDataFolder)
{
    const NewsSource standard = NewsSource::standard();
    EXPECT_EQ(standard.remote, QUrl(Root + "/Documents/vantorel"));
    EXPECT_EQ(standard.localPath,
              QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/vantorel");
    EXPECT_EQ(standard.timeout, 10s);
    EXPECT_EQ(standard.maxBytes, 64 * 1024);
}

} // namespace
