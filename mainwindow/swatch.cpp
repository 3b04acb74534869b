#include "swatch.h"

#include "raster_canvas.h"

#include <QMouseEvent>
#include <QPainter>

Swatch::Swatch(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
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
    painter.end();
    QFrame::paintEvent(event);
}

void Swatch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

Rgb ToRgb(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return Rgb(rgb.red()) | Rgb(rgb.green()) << 8 | Rgb(rgb.blue()) << 16;
}
