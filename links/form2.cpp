#include "form2.h"

#include "design_units.h"
#include "desktop.h"
#include "property_store.h"
#include "site.h"
#include "vblink.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QWindow>

namespace {
const QString CompanyName = QStringLiteral("Kestrani");

// The layout of the about box, in twips.
constexpr int ClientWidth = 4665;
constexpr int ClientHeight = 8250;

struct LinkRow {
    const char *name;
    const char *caption;
    int left;
    int top;
    const char *path; // on the site; nullptr for the logo link, which opens nothing
};

// In tab order, which follows the names.
constexpr LinkRow Links[] = {
    {"VBLink1", "What does this logo mean?", 1365, 5460, nullptr},
    {"VBLink2", "Vantorel Home Page", 2250, 7980, "/vantorel.aspx"},
    {"VBLink3", "Feedback or Report a Bug", 2565, 7665, "/contactus.aspx"},
    {"VBLink4", "Kestrani", 255, 7980, ""},
    {"VBLink5", "How does this program work?", 157, 7665, "/vantorel_algorithm.aspx"},
};

struct SeparatorRow {
    const char *name;
    int left;
    int top;
    int width;
    int height;
};

constexpr SeparatorRow Separators[] = {
    {"Label2", 2362, 7665, 120, 225},
    {"Label3", 2047, 7980, 120, 330},
};

QFont TahomaFont()
{
    return DesignFont(QStringLiteral("Tahoma"), 8.25);
}

// Text in `bgr` on the desktop's tool-tip background, as the title and the notices show.
void ColourOnTooltipBase(QWidget *widget, QPalette::ColorRole textRole, QPalette::ColorRole backgroundRole,
                         quint32 bgr)
{
    QPalette palette = widget->palette();
    palette.setColor(textRole, BgrColor(bgr));
    palette.setColor(backgroundRole, palette.color(QPalette::ToolTipBase));
    widget->setPalette(palette);
}
} // namespace

Form2::Form2(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About Vantorel v1.0"));
    setFixedSize(TwipsToPixels(ClientWidth), TwipsToPixels(ClientHeight));
    setFont(TahomaFont());

    createTitle();
    createLogo();
    createNotice();
    createLinks();
    Form_Load();
    // Every change of the active window counts, also the one that follows a closing message
    // box or file dialog, which this box never sees as its own deactivation.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Form2::Form_Deactivate);
}

QString Form2::NoticeText()
{
    const QStringList paragraphs = {
        QStringLiteral("This program is freeware. You may distribute it anywhere, provided that its executable "
                       "and data files are not modified and the rights of %1 are respected.")
            .arg(CompanyName),
        QStringLiteral("If you place this program on your web site, please also place a link to the %1 web site "
                       "next to the link to the program.")
            .arg(CompanyName),
        QStringLiteral("This program is provided AS IS. No guarantees are made for you by Kestrani about the "
                       "safety of your data."),
        QStringLiteral("We will be glad to hear from you any suggestions, bug reports and offers."),
        QStringLiteral("Visit our web site at %1 to ask questions, get answers, report bugs or software piracy, "
                       "and find information about free software, utilities and projects.")
            .arg(SiteAddress()),
    };
    return paragraphs.join(QStringLiteral("\r\n"));
}

QString Form2::LogoMessage()
{
    return QStringLiteral("An ellipse with a ratio between major and minor axes = 3:1 rotated 360 degree!") +
           QLatin1Char(' ') + SiteHost();
}

void Form2::createTitle()
{
    Label1 = new QLabel(QStringLiteral("Vantorel v1.0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(0, 0, 4635, 750));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(DesignFont(QStringLiteral("Times New Roman"), 24, true));
    Label1->setAutoFillBackground(true);
    ColourOnTooltipBase(Label1, QPalette::WindowText, QPalette::Window, 0xC434C2);

    // From (4620, 735) to (0, 735): one pixel under the title.
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(0, TwipsToPixels(735), TwipsToPixels(4620) + 1, 1);
    Line1->setAutoFillBackground(true);
    QPalette palette = Line1->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    Line1->setPalette(palette);
}

void Form2::createLogo()
{
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsRect(0, 735, 4635, 4635));
    // Drawn from the top-left corner and cut at the box's edge, never scaled.
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(QPixmap(QStringLiteral(":/vantorel/logo.png")));
    // First in the tab order, so that no link opens underlined.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Line1->raise();
}

void Form2::createNotice()
{
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(TwipsRect(75, 5775, 4530, 1800));
    Text1->setFont(TahomaFont());
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ColourOnTooltipBase(Text1, QPalette::Text, QPalette::Base, 0x9E2C68);
}

void Form2::createLinks()
{
    QWidget *previous = Picture1;
    for (const LinkRow &row : Links) {
        PropertyStore store;
        store.WriteProperty(QStringLiteral("Caption"), QString::fromLatin1(row.caption), QString::fromLatin1(row.name));
        store.WriteProperty(QStringLiteral("Font"), TahomaFont(), font());
        VBLink *link = VBLink::Create(this, QString::fromLatin1(row.name), store, row.left, row.top);
        if (row.path) {
            const QString path = QString::fromLatin1(row.path);
            connect(link, &VBLink::Click, this, [path] { OpenSitePage(path); });
        } else {
            connect(link, &VBLink::Click, this, &Form2::VBLink1_Click);
        }
        setTabOrder(previous, link);
        previous = link;
    }
    setTabOrder(previous, Text1);

    for (const SeparatorRow &row : Separators) {
        auto *separator = new QLabel(QStringLiteral("|"), this);
        separator->setObjectName(QString::fromLatin1(row.name));
        separator->setGeometry(TwipsRect(row.left, row.top, row.width, row.height));
        // Level with the links' text, however tall the label.
        separator->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Picture1->setFocus();
}

void Form2::Form_Load()
{
    Text1->setPlainText(NoticeText());
}

void Form2::Form_Deactivate()
{
    // Only another window of this program taking over counts: not closing
    // this box, not leaving the program, and not a modal window (the logo
    // message, a file dialog) while it is open.
    const QWidget *active = QApplication::activeWindow();
    if (!isVisible() || !active || active == this || active->isModal() || QApplication::activeModalWidget())
        return;
    Beep();
    raise();
    activateWindow();
}

void Form2::VBLink1_Click()
{
    QMessageBox::information(this, QStringLiteral("Vantorel"), LogoMessage());
}

void ShowAboutBox(QWidget *owner, QPointer<Form2> &box)
{
    if (!box)
        box = new Form2(owner);
    box->show();
    box->raise();
    box->activateWindow();
}
