#include "link_label.h"

#include "design_units.h"
#include "property_store.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr qint16 CarriageReturn = 13;
}

LinkLabel::LinkLabel(QWidget *container)
    : QWidget(container), foreColor_(BgrColor(UnvisitedColor))
{
    // Hover needs every movement, not only those with a button held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

LinkLabel *LinkLabel::create(QWidget *container, const QString &name, const PropertyStore &store, int leftTwips,
                             int topTwips)
{
    auto *link = new LinkLabel(container);
    link->setObjectName(name);
    link->readProperties(store);
    link->move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
    // A window sizes a control it has just read; the link answers with its caption's extent.
    link->fitToCaption();
    return link;
}

QString LinkLabel::caption() const
{
    return caption_;
}

void LinkLabel::setCaption(const QString &caption)
{
    caption_ = caption;
    fitToCaption();
    repaintCaption();
}

QFont &LinkLabel::linkFont()
{
    return font_;
}

void LinkLabel::setLinkFont(const QFont &font)
{
    font_ = font;
    fitToCaption();
    repaintCaption();
}

int LinkLabel::state() const
{
    return state_;
}

void LinkLabel::setState(int state)
{
    state_ = state;
    foreColor_ = BgrColor(state != 0 ? VisitedColor : UnvisitedColor);
    repaintCaption();
}

QColor LinkLabel::foreColor() const
{
    return foreColor_;
}

bool LinkLabel::underlined() const
{
    return font_.underline();
}

void LinkLabel::initProperties()
{
    initializing = true;
    setCaption(defaultCaption());
    setLinkFont(defaultFont());
    initializing = false;
}

void LinkLabel::readProperties(const PropertyStore &store)
{
    initializing = true;
    setCaption(store.read(QStringLiteral("Caption"), defaultCaption()).toString());
    setLinkFont(store.read(QStringLiteral("Font"), defaultFont()).value<QFont>());
    setState(store.read(QStringLiteral("State"), 0).toInt());
    initializing = false;
}

void LinkLabel::writeProperties(PropertyStore &store) const
{
    store.write(QStringLiteral("Caption"), caption_, defaultCaption());
    store.write(QStringLiteral("Font"), font_, defaultFont());
    store.write(QStringLiteral("State"), state_, 0);
}

void LinkLabel::fitToCaption()
{
    if (initializing)
        return;
    const QFontMetrics metrics(font_);
    resize(metrics.horizontalAdvance(caption_), metrics.height());
}

void LinkLabel::paintCaption()
{
    if (initializing)
        return;
    // The background is the window's own, painted beneath us by Qt.
    QPainter painter(this);
    painter.setPen(foreColor_);
    painter.setFont(font_);
    painter.drawText(QPoint(0, QFontMetrics(font_).ascent()), caption_);
}

void LinkLabel::trackPointer()
{
    if (!hovering) {
        hovering = true;
        grabMouse();
        setCursor(Qt::PointingHandCursor);
        setUnderline(true);
        return;
    }
    const QPoint pixels = mapFromGlobal(QCursor::pos());
    const int x = pixels.x() * TwipsPerScreenPixel;
    const int y = pixels.y() * TwipsPerScreenPixel;
    const bool outside = x < 0 || y < 0 || x > width() * TwipsPerScreenPixel || y > height() * TwipsPerScreenPixel;
    if (!outside)
        return;
    hovering = false;
    releaseMouse();
    setUnderline(false);
}

void LinkLabel::pressKey(qint16 &keyCode)
{
    if (keyCode == CarriageReturn) {
        keyCode = 0;
        click();
    }
}

void LinkLabel::enterFocus()
{
    setUnderline(true);
}

void LinkLabel::leaveFocus()
{
    hovering = false;
    setUnderline(false);
}

void LinkLabel::click()
{
    emit clicked();
}

void LinkLabel::paintEvent(QPaintEvent *)
{
    paintCaption();
}

void LinkLabel::resizeEvent(QResizeEvent *)
{
    fitToCaption();
}

void LinkLabel::mouseMoveEvent(QMouseEvent *)
{
    trackPointer();
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press is what brings the matching release here.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    qint16 keyCode = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        keyCode = CarriageReturn;
    else if (!event->text().isEmpty())
        keyCode = static_cast<qint16>(event->text().at(0).unicode());
    if (keyCode == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    pressKey(keyCode);
    if (keyCode == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent *)
{
    enterFocus();
}

void LinkLabel::focusOutEvent(QFocusEvent *)
{
    leaveFocus();
}

void LinkLabel::changeEvent(QEvent *event)
{
    // A window that loses activation (to a message box, say) loses the
    // capture too, as on the desktop this control was designed for; a
    // capture kept in a blocked window would swallow the other window's clicks.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && QWidget::mouseGrabber() == this)
        releaseMouse();
    QWidget::changeEvent(event);
}

QString LinkLabel::defaultCaption() const
{
    return objectName();
}

QFont LinkLabel::defaultFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void LinkLabel::setUnderline(bool on)
{
    font_.setUnderline(on);
    repaintCaption();
}

void LinkLabel::repaintCaption()
{
    if (!initializing)
        update();
}
