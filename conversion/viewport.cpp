#include "viewport.h"

#include <algorithm>

Viewport::~Viewport() = default;

void HeadlessViewport::setScrollMaximum(Qt::Orientation o, int maximum)
{
    Bar &b = bar(o);
    b.maximum = std::max(0, maximum);
    if (b.value > b.maximum)
        changeValue(o, b.maximum);
}

void HeadlessViewport::setScrollValue(Qt::Orientation o, int value)
{
    changeValue(o, std::clamp(value, 0, bar(o).maximum));
}

void HeadlessViewport::changeValue(Qt::Orientation o, int value)
{
    Bar &b = bar(o);
    if (b.value == value)
        return;
    b.value = value;
    if (o == Qt::Horizontal)
        m_left = -float(value);
    else
        m_top = -float(value);
}
