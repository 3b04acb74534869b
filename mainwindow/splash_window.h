#pragma once

#include <QWidget>

// The splash window: title, logo and "Please wait" while the main window
// prepares itself. It has no border and no title bar.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    /// Builds the splash window as a window of its own, owned by `owner`.
    explicit SplashWindow(QWidget *owner = nullptr);

private:
    void createTitle();
    void createLogo();
    void createMessage();
    void createLines();
};
