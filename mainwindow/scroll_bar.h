#pragma once

#include <QScrollBar>

// A scroll bar that shows when it has the keyboard focus: the desktop's
// style draws no mark of it on a scroll bar.
class ScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    /// A bar in `orientation`, as QScrollBar.
    explicit ScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
