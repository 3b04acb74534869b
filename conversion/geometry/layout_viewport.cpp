#include "layout_viewport.h"

#include <cmath>

const char *LayoutViewport::hiddenBecause() const
{
    // A sheet that is not the active one is written with every status and id 0: there, 0 says nothing.
    if ((flags & Off) || (status == 0 && id > 0))
        return "off";
    const double dx = direction[0], dy = direction[1], dz = direction[2];
    if (!(dz > 0) || dx != 0 || dy != 0)
        return "not a plan view";
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height) ||
        !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return "of no size";
    if (!(viewHeight > 0) || !std::isfinite(viewHeight) || !std::isfinite(viewCentre.x()) ||
        !std::isfinite(viewCentre.y()) || !std::isfinite(twist))
        return "of no view height";
    const double s = height / viewHeight;
    if (!std::isfinite(s) || !(s > 0))
        return "of no usable scale";
    return "";
}

QTransform LayoutViewport::modelToPaper() const
{
    const double s = scale();
    QTransform t = QTransform::fromTranslate(-viewCentre.x(), -viewCentre.y());
    t *= QTransform().rotate(-twist);
    t *= QTransform::fromScale(s, s);
    t *= QTransform::fromTranslate(centre.x(), centre.y());
    return t;
}
