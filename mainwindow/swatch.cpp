#include "swatch.h"

#include "raster_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

Swatch::Swatch(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // The keyboard reaches the chooser too.
    setFocusPolicy(Qt::StrongFocus);
}

void Swatch::setFillColor(Rgb color)
{
    m_fill = color & 0xFFFFFF;
    update();
}

void Swatch::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(contentsRect(), ToQColor(m_fill));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = contentsRect().adjusted(1, 1, -1, -1);
        focus.backgroundColor = ToQColor(m_fill);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    painter.end();
    QFrame::paintEvent(event);
}

void Swatch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void Swatch::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            emit clicked();
        event->accept();
        break;
    default:
        QFrame::keyPressEvent(event);
    }
}

Rgb ToRgb(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return Rgb(rgb.red()) | Rgb(rgb.green()) << 8 | Rgb(rgb.blue()) << 16;
}
