#pragma once

#include "canvas.h"

#include <QFrame>

// A flat colour swatch with a thin border: it shows its fill colour and
// reports a click, or Space or Enter while it has the focus, which it shows.
// The colour is one of the drawing settings.
class Swatch : public QFrame
{
    Q_OBJECT

public:
    explicit Swatch(QWidget *parent = nullptr);

    /// The fill colour, 0x00BBGGRR.
    Rgb fillColor() const { return m_fill; }
    /// Sets the fill colour (0x00BBGGRR; the high byte is ignored) and repaints.
    void setFillColor(Rgb color);

signals:
    /// A left-button press and release, both on the swatch, or Space or Enter on it.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Rgb m_fill = 0x000000;
};

/// The 0x00BBGGRR value of a colour; never fails.
Rgb ToRgb(const QColor &color);
