#include "about_box.h"

#include "design_units.h"
#include "desktop.h"
#include "link_label.h"
#include "property_store.h"
#include "site.h"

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
    {"logoLink", "What does this logo mean?", 1365, 5460, nullptr},
    {"homeLink", "Vantorel Home Page", 2250, 7980, "/vantorel.aspx"},
    {"feedbackLink", "Feedback or Report a Bug", 2565, 7665, "/contactus.aspx"},
    {"makerLink", "Kestrani", 255, 7980, ""},
    {"workingsLink", "How does this program work?", 157, 7665, "/vantorel_algorithm.aspx"},
};

struct SeparatorRow {
    const char *name;
    int left;
    int top;
    int width;
    int height;
};

constexpr SeparatorRow Separators[] = {
    {"feedbackSeparator", 2362, 7665, 120, 225},
    {"makerSeparator", 2047, 7980, 120, 330},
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

AboutBox::AboutBox(QWidget *owner)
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
    fillNotice();
    // Every change of the active window counts, also the one that follows a closing message
    // box or file dialog, which this box never sees as its own deactivation.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &AboutBox::reclaimFocus);
}

QString AboutBox::noticeText()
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

QString AboutBox::logoMessage()
{
    return QStringLiteral("An ellipse with a ratio between major and minor axes = 3:1 rotated 360 degree!") +
           QLatin1Char(' ') + SiteHost();
}

void AboutBox::createTitle()
{
    m_title = new QLabel(QStringLiteral("Vantorel v1.0"), this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setGeometry(TwipsRect(0, 0, 4635, 750));
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setFont(DesignFont(QStringLiteral("Times New Roman"), 24, true));
    m_title->setAutoFillBackground(true);
    ColourOnTooltipBase(m_title, QPalette::WindowText, QPalette::Window, 0xC434C2);

    // From (4620, 735) to (0, 735): one pixel under the title.
    m_titleRule = new QFrame(this);
    m_titleRule->setObjectName(QStringLiteral("titleRule"));
    m_titleRule->setGeometry(0, TwipsToPixels(735), TwipsToPixels(4620) + 1, 1);
    m_titleRule->setAutoFillBackground(true);
    QPalette palette = m_titleRule->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    m_titleRule->setPalette(palette);
}

void AboutBox::createLogo()
{
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->setGeometry(TwipsRect(0, 735, 4635, 4635));
    // Drawn from the top-left corner and cut at the box's edge, never scaled.
    m_logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_logo->setPixmap(QPixmap(QStringLiteral(":/vantorel/logo.png")));
    // First in the tab order, so that no link opens underlined.
    m_logo->setFocusPolicy(Qt::StrongFocus);
    m_titleRule->raise();
}

void AboutBox::createNotice()
{
    m_notice = new QPlainTextEdit(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setGeometry(TwipsRect(75, 5775, 4530, 1800));
    m_notice->setFont(TahomaFont());
    m_notice->setReadOnly(true);
    m_notice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ColourOnTooltipBase(m_notice, QPalette::Text, QPalette::Base, 0x9E2C68);
}

void AboutBox::createLinks()
{
    QWidget *previous = m_logo;
    for (const LinkRow &row : Links) {
        PropertyStore store;
        store.write(QStringLiteral("Caption"), QString::fromLatin1(row.caption), QString::fromLatin1(row.name));
        store.write(QStringLiteral("Font"), TahomaFont(), font());
        LinkLabel *link = LinkLabel::create(this, QString::fromLatin1(row.name), store, row.left, row.top);
        if (row.path) {
            const QString path = QString::fromLatin1(row.path);
            connect(link, &LinkLabel::clicked, this, [path] { OpenSitePage(path); });
        } else {
            connect(link, &LinkLabel::clicked, this, &AboutBox::explainLogo);
        }
        setTabOrder(previous, link);
        previous = link;
    }
    setTabOrder(previous, m_notice);

    for (const SeparatorRow &row : Separators) {
        auto *separator = new QLabel(QStringLiteral("|"), this);
        separator->setObjectName(QString::fromLatin1(row.name));
        separator->setGeometry(TwipsRect(row.left, row.top, row.width, row.height));
        // Level with the links' text, however tall the label.
        separator->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_logo->setFocus();
}

void AboutBox::fillNotice()
{
    m_notice->setPlainText(noticeText());
}

void AboutBox::reclaimFocus()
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

void AboutBox::explainLogo()
{
    QMessageBox::information(this, QStringLiteral("Vantorel"), logoMessage());
}

void ShowAboutBox(QWidget *owner, QPointer<AboutBox> &box)
{
    if (!box)
        box = new AboutBox(owner);
    box->show();
    box->raise();
    box->activateWindow();
}
