#pragma once

#include <QColor>
#include <QLine>

class QWidget;

/// Draws a thin decorative line from (x1, y1) to (x2, y2), twips, on `parent`: a child one
/// pixel wide, both ends included, filled with `color`. Returns the child; never fails.
QWidget *AddDesignLine(QWidget *parent, const QLine &twips, const QColor &color);
