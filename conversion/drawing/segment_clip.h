#pragma once

#include <QPointF>
#include <QRectF>

#include <algorithm>

/// The parameters t0 <= t1 of the part of p + t d (t from 0 to 1) inside `box` (Liang and Barsky); false
/// when none is.
inline bool ClipParameters(QPointF p, QPointF d, const QRectF &box, double &t0, double &t1)
{
    t0 = 0;
    t1 = 1;
    const double pk[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double qk[4] = {p.x() - box.left(), box.right() - p.x(), p.y() - box.top(), box.bottom() - p.y()};
    for (int i = 0; i < 4; ++i) {
        if (pk[i] == 0) {
            if (qk[i] < 0)
                return false;
            continue;
        }
        const double t = qk[i] / pk[i];
        if (pk[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}
