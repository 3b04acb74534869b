#pragma once

#include <QPointer>
#include <QTextBrowser>

// The user's manual, shipped inside the program, in a window of its own: what
// Help shows when no browser takes the help page.
class ManualWindow : public QTextBrowser
{
    Q_OBJECT

public:
    /// The manual as a window of `owner`; it deletes itself on close.
    explicit ManualWindow(QWidget *owner);
};

/// Opens the help page in the browser or, when none takes it, shows the manual window held in `window`
/// (brought forward when open). Never fails.
void ShowHelp(QWidget *owner, QPointer<ManualWindow> &window);
