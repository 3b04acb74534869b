/*
 * Builds the fixture every main window test shares. Before the window loads, its dialogs are
 * replaced by functions that record each question in asked and answer from queues the test fills.
 * Its news source and memory are pointed into the test folder, and beeps are counted. Helpers such
 * as open and save queue an answer and then click the button, so the dialog that the click raises
 * takes that answer. Empty queues answer as a cancelling user would: an empty name, false or no
 * colour.
 */
#include "main_window_fixture.h"

#include "desktop.h"

#include <QApplication>
#include <QTest>

MainWindowTest::MainWindowTest()
{
    SetBeeper([this] { ++beeps; });
    // prepare comes before load, so whatever load does already goes through the scripted dialogs,
    // news source and memory path.
    prepare(window);
    window.load();
}

void MainWindowTest::prepare(MainWindow &target)
{
    Dialogs dialogs;
    dialogs.openFileName = [this](QWidget *, const QString &title, const QString &filter, const QString &folder) {
        asked.push_back({QStringLiteral("open"), title, filter, folder});
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    };
    dialogs.saveFileName = [this](QWidget *, const QString &title, const QString &filter, const QString &folder) {
        asked.push_back({QStringLiteral("save"), title, filter, folder});
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    };
    dialogs.confirm = [this](QWidget *, const QString &title, const QString &text) {
        asked.push_back({QStringLiteral("confirm"), title, text, {}});
        if (confirmAnswers.empty())
            return false;
        const bool answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    };
    dialogs.chooseColor = [this](QWidget *) -> std::optional<QColor> {
        asked.push_back({QStringLiteral("color"), {}, {}, {}});
        if (colorAnswers.empty())
            return std::nullopt;
        const std::optional<QColor> answer = colorAnswers.front();
        colorAnswers.pop_front();
        return answer;
    };
    dialogs.offer = [this](QWidget *, const QString &title, const QString &text, const QString &action) {
        asked.push_back({QStringLiteral("offer"), title, text, action});
        // An offer is also added to warnings, so tests that count warnings see offers too.
        warnings << text;
        if (offerAnswers.empty())
            return false;
        const bool answer = offerAnswers.front();
        offerAnswers.pop_front();
        return answer;
    };
    dialogs.warn = [this](QWidget *, const QString &, const QString &text) {
        warnings << text;
        // whileWarning lets a test act while the warning is still being shown, before the window's
        // code continues past it.
        if (whileWarning)
            whileWarning();
    };
    target.setDialogs(std::move(dialogs));
    // Nothing leaves the machine: the news comes from a port where nothing listens.
    NewsSource news;
    news.remote = QUrl(QStringLiteral("http://127.0.0.1:9/Documents/vantorel"));
    news.localPath = folder.path(QStringLiteral("vantorel"));
    news.timeout = std::chrono::seconds(5);
    news.maxBytes = 64 * 1024;
    target.setNewsSource(news);
    // The window remembers into the test's folder, never into the user's settings.
    target.setMemory(memoryPath());
}

MainWindowTest::~MainWindowTest()
{
    // The beeper and address opener are global. Clearing them stops later code from calling
    // lambdas that capture this destroyed fixture.
    SetBeeper({});
    SetAddressOpener({});
}

void MainWindowTest::click(const char *button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

QString MainWindowTest::writeDxf(const QString &name, const QByteArray &entities)
{
    return folder.write(name, EntitiesDxf(entities));
}

void MainWindowTest::open(const QString &path)
{
    // The path must be queued before the click, because the open dialog takes the first queued
    // answer when the button raises it.
    openAnswers << path;
    click("openButton");
}

void MainWindowTest::save(const QString &name)
{
    saveAnswers << name;
    click("saveButton");
}

void MainWindowTest::activate()
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

QByteArray LineEntity(double x1, double y1, double x2, double y2)
{
    // Group codes 10, 20 and 30 give the start point and 11, 21 and 31 the end point, with z
    // always 0.
    return QStringLiteral("0\nLINE\n100\nAcDbLine\n10\n%1\n20\n%2\n30\n0\n11\n%3\n21\n%4\n31\n0\n")
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2)
        .toLatin1();
}

QByteArray LargeDrawing() { return LineEntity(0, 0, 200, 100); }
