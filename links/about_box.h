#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;
class LinkLabel;

// The about box: title, logo, notices and links to the maker's site. It does
// not block its owner, but takes the focus back, with a beep, whenever
// another window of the program becomes active, also once a message box or
// file dialog has closed. It deletes itself on close.
class AboutBox : public QWidget
{
    Q_OBJECT

public:
    /// Builds the about box as a tool window of `owner`; it is shown by ShowAboutBox.
    explicit AboutBox(QWidget *owner);

    /// Returns the notice text: five paragraphs joined by "\r\n", none after the last.
    static QString noticeText();

    /// Returns the logo link's message: the logo explained, then the site's host name.
    static QString logoMessage();

private:
    void createTitle();
    void createLogo();
    void createNotice();
    void createLinks();
    void fillNotice();
    void reclaimFocus();
    void explainLogo();

    QLabel *m_title = nullptr;
    QFrame *m_titleRule = nullptr;
    QLabel *m_logo = nullptr;
    QPlainTextEdit *m_notice = nullptr;
};

/// Shows the about box of `owner` without blocking; `box` holds the one open
/// instance, which is brought forward, or a new one when it was closed. Never fails.
void ShowAboutBox(QWidget *owner, QPointer<AboutBox> &box);
