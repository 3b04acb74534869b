/*
 * Turns Qt's widget events into the UserControl_ handlers, which keep the caption, font and state
 * and derive the size, colour and underline from them. Create names the link and reads its saved
 * properties with Initializing set, so fitting and painting wait; then it places the link and fits
 * it once. Hover grabs the mouse on the first movement and releases it when a later movement lands
 * outside or the window loses activation. Enter and a left-button release inside the link both end
 * in UserControl_Click, which only emits Click.
 */
#include "vblink.h"

#include "design_units.h"
#include "property_store.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// The KeyAscii code for Enter; UserControl_KeyPress sets it to 0 to mark the key as handled.
constexpr qint16 CarriageReturn = 13;
}

VBLink::VBLink(QWidget *container)
    : QWidget(container), foreColor_(BgrColor(UnvisitedColor))
{
    // Hover needs every movement, not only those with a button held.
    setMouseTracking(true);
    // Strong focus lets Tab and clicks give the link the focus, which underlines it and lets Enter
    // click it.
    setFocusPolicy(Qt::StrongFocus);
}

VBLink *VBLink::Create(QWidget *container, const QString &name, const PropertyStore &store, int leftTwips,
                       int topTwips)
{
    auto *link = new VBLink(container);
    // The name is set before reading because the default caption is the object name.
    link->setObjectName(name);
    link->UserControl_ReadProperties(store);
    link->move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
    // A window sizes a control it has just read; the link answers with its caption's extent.
    link->UserControl_Resize();
    return link;
}

QString VBLink::Caption() const
{
    return caption_;
}

void VBLink::SetCaption(const QString &caption)
{
    caption_ = caption;
    UserControl_Resize();
    Repaint();
}

QFont &VBLink::Font()
{
    return font_;
}

void VBLink::SetFont(const QFont &font)
{
    font_ = font;
    UserControl_Resize();
    Repaint();
}

int VBLink::State() const
{
    return state_;
}

void VBLink::SetState(int state)
{
    state_ = state;
    // Any nonzero state counts as visited, so 2 shows the same colour as 1; the caption is
    // unchanged, so the size is not fitted again.
    foreColor_ = BgrColor(state != 0 ? VisitedColor : UnvisitedColor);
    Repaint();
}

QColor VBLink::ForeColor() const
{
    return foreColor_;
}

bool VBLink::Underlined() const
{
    return font_.underline();
}

void VBLink::UserControl_InitProperties()
{
    Initializing = true;
    SetCaption(DefaultCaption());
    SetFont(DefaultFont());
    Initializing = false;
}

void VBLink::UserControl_ReadProperties(const PropertyStore &store)
{
    // Set before the setters run, so each of their fits and repaints is skipped; the caller fits
    // afterwards, as Create does.
    Initializing = true;
    SetCaption(store.ReadProperty(QStringLiteral("Caption"), DefaultCaption()).toString());
    SetFont(store.ReadProperty(QStringLiteral("Font"), DefaultFont()).value<QFont>());
    SetState(store.ReadProperty(QStringLiteral("State"), 0).toInt());
    Initializing = false;
}

void VBLink::UserControl_WriteProperties(PropertyStore &store) const
{
    store.WriteProperty(QStringLiteral("Caption"), caption_, DefaultCaption());
    store.WriteProperty(QStringLiteral("Font"), font_, DefaultFont());
    store.WriteProperty(QStringLiteral("State"), state_, 0);
}

void VBLink::UserControl_Resize()
{
    if (Initializing)
        return;
    const QFontMetrics metrics(font_);
    // An outside resize also lands here and is snapped back: a caption 72 pixels wide in a
    // 16-pixel-high font keeps the widget at 72 x 16.
    resize(metrics.horizontalAdvance(caption_), metrics.height());
}

void VBLink::UserControl_Paint()
{
    if (Initializing)
        return;
    // The background is the window's own, painted beneath us by Qt.
    QPainter painter(this);
    painter.setPen(foreColor_);
    painter.setFont(font_);
    // The baseline sits at the ascent, so the text starts at the top edge and its descenders stay
    // within the height used by the resize.
    painter.drawText(QPoint(0, QFontMetrics(font_).ascent()), caption_);
}

void VBLink::UserControl_MouseMove()
{
    if (!Hovering) {
        Hovering = true;
        // The capture keeps movements arriving after the pointer leaves, which is how the branch
        // below sees it go; this first movement is not checked for position.
        grabMouse();
        setCursor(Qt::PointingHandCursor);
        SetUnderline(true);
        return;
    }
    const QPoint pixels = mapFromGlobal(QCursor::pos());
    const int x = pixels.x() * TwipsPerScreenPixel;
    const int y = pixels.y() * TwipsPerScreenPixel;
    // The comparisons are strict, so a pointer at pixel x equal to width() still counts as inside;
    // only width() + 1 or beyond ends the hover.
    const bool outside = x < 0 || y < 0 || x > width() * TwipsPerScreenPixel || y > height() * TwipsPerScreenPixel;
    if (!outside)
        return;
    Hovering = false;
    releaseMouse();
    SetUnderline(false);
}

void VBLink::UserControl_KeyPress(qint16 &KeyAscii)
{
    if (KeyAscii == CarriageReturn) {
        KeyAscii = 0;
        UserControl_Click();
    }
}

void VBLink::UserControl_EnterFocus()
{
    SetUnderline(true);
}

void VBLink::UserControl_ExitFocus()
{
    Hovering = false;
    SetUnderline(false);
}

void VBLink::UserControl_Click()
{
    emit Click();
}

void VBLink::paintEvent(QPaintEvent *)
{
    UserControl_Paint();
}

void VBLink::resizeEvent(QResizeEvent *)
{
    UserControl_Resize();
}

void VBLink::mouseMoveEvent(QMouseEvent *)
{
    UserControl_MouseMove();
}

// Other buttons are left ignored, so their presses go on to the parent widget.
void VBLink::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press is what brings the matching release here.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void VBLink::mouseReleaseEvent(QMouseEvent *event)
{
    // A release after dragging off the link raises no Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        UserControl_Click();
}

void VBLink::keyPressEvent(QKeyEvent *event)
{
    qint16 KeyAscii = 0;
    // Return and Enter both map to 13; another key passes the first UTF-16 unit of its text, and a
    // key without text keeps 0 and goes straight to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        KeyAscii = CarriageReturn;
    else if (!event->text().isEmpty())
        KeyAscii = static_cast<qint16>(event->text().at(0).unicode());
    if (KeyAscii == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    UserControl_KeyPress(KeyAscii);
    // A code left nonzero was not handled, so the base class receives the event.
    if (KeyAscii == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void VBLink::focusInEvent(QFocusEvent *)
{
    UserControl_EnterFocus();
}

void VBLink::focusOutEvent(QFocusEvent *)
{
    UserControl_ExitFocus();
}

void VBLink::changeEvent(QEvent *event)
{
    // A window that loses activation (to a message box, say) loses the
    // capture too, as on the desktop this control was designed for; a
    // capture kept in a blocked window would swallow the other window's clicks.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && QWidget::mouseGrabber() == this)
        releaseMouse();
    QWidget::changeEvent(event);
}

QString VBLink::DefaultCaption() const
{
    return objectName();
}

QFont VBLink::DefaultFont() const
{
    // Follows the parent as it is at the time of the call, or the application font when there is
    // none.
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void VBLink::SetUnderline(bool on)
{
    // The font is changed in place, without fitting the size again.
    font_.setUnderline(on);
    Repaint();
}

void VBLink::Repaint()
{
    // While Initializing no update is asked for; the widget is painted again only when Qt next
    // repaints it.
    if (!Initializing)
        update();
}
