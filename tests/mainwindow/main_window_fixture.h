#pragma once

#include "main_window.h"
#include "test_files.h"

#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <optional>
#include <vector>

// A main window after its start-up, whose dialogs answer from queues and
// record what they were asked, and whose beep is counted.
class MainWindowTest : public ::testing::Test
{
protected:
    struct Asked
    {
        QString dialog; // "open", "save", "color", "confirm" or "offer"
        QString title;
        QString filter; // for a question, its text
        QString folder; // where a file dialog starts; for an offer, its button
    };

    MainWindowTest();
    ~MainWindowTest() override;

    template <typename T>
    T *control(const char *name)
    {
        T *found = window.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    CanvasView *canvasView() { return control<CanvasView>("canvasView"); }
    QScrollBar *hbar() { return control<QScrollBar>("horizontalBar"); }
    QScrollBar *vbar() { return control<QScrollBar>("verticalBar"); }

    /// Clicks the named button with the left mouse button.
    void click(const char *button);
    /// Writes a DXF of `entities` into the test's folder and returns its path.
    QString writeDxf(const QString &name, const QByteArray &entities);
    /// Runs the open command, answering its dialog with `path`.
    void open(const QString &path);
    /// Runs the save command, answering its dialog with `name`.
    void save(const QString &name);
    /// Shows the window and makes it the active one, so that focus moves as for a user.
    void activate();
    /// Gives `target` this test's dialogs, its news source and its memory file; call before its load.
    void prepare(MainWindow &target);
    /// Where the windows of this test remember their size and settings.
    QString memoryPath() { return folder.path(QStringLiteral("memory.ini")); }

    MainWindow window;
    TestFolder folder;
    QStringList openAnswers;
    QStringList saveAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    std::deque<bool> confirmAnswers; // No when empty
    std::deque<bool> offerAnswers;   // Close when empty
    std::vector<Asked> asked;
    QStringList warnings;
    std::function<void()> whileWarning; // runs while a warning is shown
    int beeps = 0;
};

/// Prints a QString readably in test failures.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

/// One line from (x1, y1) to (x2, y2) in drawing units, as the ENTITIES section holds it.
QByteArray LineEntity(double x1, double y1, double x2, double y2);

/// A drawing far larger than the viewport at the start multiplier: 53480 x 26780 twips.
QByteArray LargeDrawing();
