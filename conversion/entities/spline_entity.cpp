#include "spline_entity.h"

namespace {
// Code 10, 11, ...: a new point; code 20, 21, ...: the y of the last one, if any.
void takeX(std::vector<QPointF> &points, const DxfPair &pair) { points.emplace_back(pair.number(), 0.0); }
void takeY(std::vector<QPointF> &points, const DxfPair &pair)
{
    const double y = pair.number();
    if (!points.empty())
        points.back().setY(y);
}

void takeX(std::optional<QPointF> &point, const DxfPair &pair)
{
    point = QPointF(pair.number(), point ? point->y() : 0.0);
}
void takeY(std::optional<QPointF> &point, const DxfPair &pair)
{
    point = QPointF(point ? point->x() : 0.0, pair.number());
}
} // namespace

bool TakeSplineCode(SplineCurve &curve, const DxfPair &pair)
{
    switch (pair.code) {
    case 40: curve.knots.push_back(pair.number()); return true;
    case 10: takeX(curve.controlPoints, pair); return true;
    case 20: takeY(curve.controlPoints, pair); return true;
    case 11: takeX(curve.fitPoints, pair); return true;
    case 21: takeY(curve.fitPoints, pair); return true;
    case 12: takeX(curve.startTangent, pair); return true;
    case 22: takeY(curve.startTangent, pair); return true;
    case 13: takeX(curve.endTangent, pair); return true;
    case 23: takeY(curve.endTangent, pair); return true;
    default: return false;
    }
}

bool SplineEntity::take(const DxfPair &pair)
{
    switch (pair.code) {
    case 70: {
        const qint32 flags = pair.wholeNumber();
        curve.closed = flags & 1;
        curve.periodic = flags & 2;
        return true;
    }
    case 71: curve.degree = pair.wholeNumber(); return true;
    case 41: curve.weights.push_back(pair.number()); return true;
    case 72: case 73: case 74: // counts: the lists themselves say how many
    case 42: case 43: case 44: // tolerances the curve was made with
    case 30: case 31: case 32: case 33: // z: the drawing is seen from above
        pair.number();
        return true;
    default:
        return TakeSplineCode(curve, pair);
    }
}
