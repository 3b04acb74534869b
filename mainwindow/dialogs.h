#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The modal dialogs that the main window shows. Each is a replaceable
// function, so that tests can answer in the user's place.
struct Dialogs
{
    /// Asks for a file to open, with `title`, a Qt filter and the folder to start in (empty: the
    /// dialog's own choice); an empty text when none was chosen.
    std::function<QString(QWidget *parent, const QString &title, const QString &filter, const QString &folder)>
        openFileName;
    /// Asks for a file to save to, likewise; an empty text when none was chosen. It asks nothing
    /// about an existing file: the caller does, once it knows the name it will write.
    std::function<QString(QWidget *parent, const QString &title, const QString &filter, const QString &folder)>
        saveFileName;
    /// Asks for a colour; nothing when the chooser was cancelled.
    std::function<std::optional<QColor>(QWidget *parent)> chooseColor;
    /// Tells the user of a failure in a warning message box, and waits until it is closed.
    std::function<void(QWidget *parent, const QString &title, const QString &text)> warn;
    /// Asks a question with Yes and No, No being the default; true for Yes.
    std::function<bool(QWidget *parent, const QString &title, const QString &text)> confirm;

    /// Tells of a failure and offers one way on, on a button named `action` beside Close; true when
    /// it was taken.
    std::function<bool(QWidget *parent, const QString &title, const QString &text, const QString &action)> offer;

    /// The desktop's own dialogs.
    static Dialogs standard();
};
