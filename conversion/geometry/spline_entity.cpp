#include "spline_entity.h"

#include "pair_value.h"

namespace {
// Code 10, 11, ...: a new point; code 20, 21, ...: the y of the last one, if any.
void takeX(std::vector<QPointF> &points, std::string_view value) { points.emplace_back(PairNumber(value), 0.0); }
void takeY(std::vector<QPointF> &points, std::string_view value)
{
    const double y = PairNumber(value);
    if (!points.empty())
        points.back().setY(y);
}

void takeX(std::optional<QPointF> &point, std::string_view value)
{
    point = QPointF(PairNumber(value), point ? point->y() : 0.0);
}
void takeY(std::optional<QPointF> &point, std::string_view value)
{
    point = QPointF(point ? point->x() : 0.0, PairNumber(value));
}
} // namespace

bool TakeSplineCode(SplineCurve &curve, int code, std::string_view value)
{
    switch (code) {
    case 40: curve.knots.push_back(PairNumber(value)); return true;
    case 10: takeX(curve.controlPoints, value); return true;
    case 20: takeY(curve.controlPoints, value); return true;
    case 11: takeX(curve.fitPoints, value); return true;
    case 21: takeY(curve.fitPoints, value); return true;
    case 12: takeX(curve.startTangent, value); return true;
    case 22: takeY(curve.startTangent, value); return true;
    case 13: takeX(curve.endTangent, value); return true;
    case 23: takeY(curve.endTangent, value); return true;
    default: return false;
    }
}

bool SplineEntity::take(int code, std::string_view value)
{
    switch (code) {
    case 70: {
        const qint32 flags = PairInteger(value);
        curve.closed = flags & 1;
        curve.periodic = flags & 2;
        return true;
    }
    case 71: curve.degree = PairInteger(value); return true;
    case 41: curve.weights.push_back(PairNumber(value)); return true;
    case 72: case 73: case 74: // counts: the lists themselves say how many
    case 42: case 43: case 44: // tolerances the curve was made with
    case 30: case 31: case 32: case 33: // z: the drawing is seen from above
        PairNumber(value);
        return true;
    default:
        return TakeSplineCode(curve, code, value);
    }
}
