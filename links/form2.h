#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;
class VBLink;

// The about box: title, logo, notices and links to the maker's site. It does
// not block its owner, but takes the focus back, with a beep, whenever
// another window of the program becomes active, also once a message box or
// file dialog has closed. It deletes itself on close.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    /// Builds the about box as a tool window of `owner`; it is shown by ShowAboutBox.
    explicit Form2(QWidget *owner);

    /// Returns the notice text: five paragraphs joined by "\r\n", none after the last.
    static QString NoticeText();

    /// Returns the logo link's message: the logo explained, then the site's host name.
    static QString LogoMessage();

private:
    void createTitle();
    void createLogo();
    void createNotice();
    void createLinks();
    void Form_Load();
    void Form_Deactivate();
    void VBLink1_Click();

    QLabel *Label1 = nullptr;
    QFrame *Line1 = nullptr;
    QLabel *Picture1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
};

/// Shows the about box of `owner` without blocking; `box` holds the one open
/// instance, which is brought forward, or a new one when it was closed. Never fails.
void ShowAboutBox(QWidget *owner, QPointer<Form2> &box);
