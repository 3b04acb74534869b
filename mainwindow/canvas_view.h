#pragma once

#include <QCursor>
#include <QWidget>

class RasterCanvas;

// The canvas on screen: shows the raster canvas's image at the
// canvas's place in the viewport, carries the canvas pointer, and reports
// the mouse in twips from its own top-left corner. It draws nothing itself.
class CanvasView : public QWidget
{
    Q_OBJECT

public:
    enum class Hand { Open, Closed };

    /// A view of `canvas`, which must outlive it or be replaced first.
    CanvasView(const RasterCanvas &canvas, QWidget *parent = nullptr);

    /// Shows `canvas` from now on, at its size; it must outlive the view or be replaced first.
    void setCanvas(const RasterCanvas &canvas);

    /// The canvas's left and top edges in the viewport, twips.
    float left() const { return m_left; }
    float top() const { return m_top; }
    /// Moves the canvas; the view lands on the nearest pixel (halves to even).
    void setLeft(float twips);
    void setTop(float twips);

    /// Whether the pointer over the canvas is the custom hand image, not the default arrow.
    bool customPointer() const { return m_custom; }
    void setCustomPointer(bool custom);
    /// The custom hand image, shown only while the custom pointer is on.
    Hand hand() const { return m_hand; }
    void setHand(Hand hand);
    /// True while the closed hand is the pointer: a press holds the canvas.
    bool grabbed() const { return m_custom && m_hand == Hand::Closed; }

    /// Takes the canvas's current size and repaints, as after a conversion.
    void showCanvas();

signals:
    /// Any button went down on the canvas, the pointer at `x`, `y` (twips from the canvas's corner).
    void pressed(float x, float y);
    /// A button went up after a press on the canvas, wherever the pointer is.
    void released();
    /// The pointer moved, with or without a button held; twips from the canvas's corner.
    void moved(float x, float y);
    /// The left button was double-clicked on the canvas.
    void doubleClicked();
    /// The wheel turned over the canvas by `angleDelta` (eighths of a degree, across and down) with
    /// `modifiers` held, the pointer at `at` (twips from the canvas's corner).
    void wheelTurned(QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPointF at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void applyPointer();

    const RasterCanvas *m_canvas;
    float m_left = 0;
    float m_top = 0;
    bool m_custom = false;
    Hand m_hand = Hand::Open;
};

/// The 32 x 32 hand cursor, hot spot (10, 14); never fails.
QCursor HandCursor(CanvasView::Hand hand);
