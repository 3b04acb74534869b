#include "splash_window.h"

#include "design_line.h"
#include "design_units.h"

#include <QLabel>
#include <QPixmap>

namespace {
// The splash window's layout, in twips.
constexpr int ClientWidth = 4635;
constexpr int ClientHeight = 5805;
constexpr QRect TitleRect(0, 0, 4635, 750);
constexpr QRect LogoRect(0, 735, 4635, 4635);
constexpr QRect MessageRect(0, 5460, 4635, 330);
constexpr quint32 TitleColor = 0x00C434C2; // 0x00BBGGRR

struct SplashLine
{
    int x1, y1, x2, y2; // twips
    bool titleColor;    // else the scroll-bar colour
};

constexpr SplashLine Lines[] = {
    {4620, 0, 0, 0, true},       // top
    {0, 725, 4620, 725, true},   // under the title
    {4620, 0, 4620, 735, true},  // right of the title area
    {0, 0, 0, 840, true},        // left
    {0, 5775, 4620, 5775, true}, // bottom
    {0, 735, 4620, 735, false},  // top of the logo
};

QRect pixels(const QRect &twips) { return TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()); }

// A centred label at `twips` on `parent`.
QLabel *addLabel(QWidget *parent, const char *name, const QString &text, const QRect &twips, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(pixels(twips));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    return label;
}
} // namespace

SplashWindow::SplashWindow(QWidget *owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Vantorel v1.0"));
    setFixedSize(TwipsToPixels(ClientWidth), TwipsToPixels(ClientHeight));
    createTitle();
    createLogo();
    createMessage();
    // The lines edge the title and the window, so they lie over the labels.
    createLines();
}

void SplashWindow::createTitle()
{
    QLabel *title = addLabel(this, "title", QStringLiteral("Vantorel v1.0"), TitleRect,
                             DesignFont(QStringLiteral("Times New Roman"), 24, true));
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, BgrColor(TitleColor));
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    title->setPalette(palette);
}

void SplashWindow::createLogo()
{
    // The logo is 312 pixels square in a 309-pixel box: its last rows and columns are cut off.
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setGeometry(pixels(LogoRect));
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setPixmap(QPixmap(QStringLiteral(":/vantorel/logo.png")));
}

void SplashWindow::createMessage()
{
    addLabel(this, "message", QStringLiteral("Please wait . . . . Loading "), MessageRect,
             DesignFont(QStringLiteral("Tahoma"), 12));
}

void SplashWindow::createLines()
{
    for (const SplashLine &line : Lines) {
        const QColor color = line.titleColor ? BgrColor(TitleColor) : palette().color(QPalette::Button);
        AddDesignLine(this, QLine(line.x1, line.y1, line.x2, line.y2), color);
    }
}
