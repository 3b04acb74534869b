#include "canvas_view.h"

#include "numbers.h"
#include "raster_canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>

namespace {
int pixels(float twips) { return int(RoundHalfEven(double(twips) / TwipsPerPixel)); }
} // namespace

CanvasView::CanvasView(const RasterCanvas &canvas, QWidget *parent)
    : QWidget(parent)
    , m_canvas(&canvas)
{
    // Movements without a button reach the drag step too; it ignores them unless grabbed.
    setMouseTracking(true);
    // Every pixel is painted from the image, so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasView::setLeft(float twips)
{
    m_left = twips;
    move(pixels(twips), y());
}

void CanvasView::setTop(float twips)
{
    m_top = twips;
    move(x(), pixels(twips));
}

void CanvasView::setCustomPointer(bool custom)
{
    m_custom = custom;
    applyPointer();
}

void CanvasView::setHand(Hand hand)
{
    m_hand = hand;
    applyPointer();
}

void CanvasView::applyPointer()
{
    if (m_custom)
        setCursor(HandCursor(m_hand));
    else
        unsetCursor();
}

void CanvasView::setCanvas(const RasterCanvas &canvas)
{
    m_canvas = &canvas;
    showCanvas();
}

void CanvasView::showCanvas()
{
    resize(TwipsToPixels(m_canvas->width()), TwipsToPixels(m_canvas->height()));
    update();
}

void CanvasView::paintEvent(QPaintEvent *event)
{
    // The canvas can be tens of thousands of pixels on a side: copy only what is exposed.
    const QImage image = m_canvas->image();
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (!image.rect().contains(exposed))
        painter.fillRect(exposed, ToQColor(m_canvas->backColor()));
    painter.drawImage(exposed.topLeft(), image, exposed);
}

void CanvasView::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = event->position() * TwipsPerPixel;
    emit pressed(float(at.x()), float(at.y()));
    event->accept();
}

void CanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    emit released();
    event->accept();
}

void CanvasView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position() * TwipsPerPixel;
    emit moved(float(at.x()), float(at.y()));
    event->accept();
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click holds the canvas as any press does.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void CanvasView::wheelEvent(QWheelEvent *event)
{
    const QPointF at = event->position() * TwipsPerPixel;
    emit wheelTurned(event->angleDelta(), event->modifiers(), at);
    event->accept();
}

QCursor HandCursor(CanvasView::Hand hand)
{
    const QPixmap image(hand == CanvasView::Hand::Open ? QStringLiteral(":/vantorel/open_hand.xpm")
                                                       : QStringLiteral(":/vantorel/closed_hand.xpm"));
    return QCursor(image, 10, 14);
}
