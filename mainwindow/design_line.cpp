#include "design_line.h"

#include "design_units.h"

#include <QRect>
#include <QWidget>

QWidget *AddDesignLine(QWidget *parent, const QLine &twips, const QColor &color)
{
    auto *line = new QWidget(parent);
    const QPoint a(TwipsToPixels(twips.x1()), TwipsToPixels(twips.y1()));
    const QPoint b(TwipsToPixels(twips.x2()), TwipsToPixels(twips.y2()));
    line->setGeometry(QRect(a, b).normalized());
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    return line;
}
