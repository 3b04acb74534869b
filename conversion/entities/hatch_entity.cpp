#include "hatch_entity.h"

#include "spline_entity.h"

namespace {
void setX(QPointF &point, const DxfPair &pair) { point.setX(pair.number()); }
void setY(QPointF &point, const DxfPair &pair) { point.setY(pair.number()); }

// One code of an edge of the given type: true when the type has it.
bool takeEdge(HatchLineEdge &edge, const DxfPair &pair)
{
    switch (pair.code) {
    case 10: setX(edge.start, pair); return true;
    case 20: setY(edge.start, pair); return true;
    case 11: setX(edge.end, pair); return true;
    case 21: setY(edge.end, pair); return true;
    default: return false;
    }
}

// The codes that circular and elliptic arcs share: centre, angles and direction.
template <typename Arc>
bool takeArcCode(Arc &edge, const DxfPair &pair)
{
    switch (pair.code) {
    case 10: setX(edge.centre, pair); return true;
    case 20: setY(edge.centre, pair); return true;
    case 50: edge.startAngle = pair.number(); return true;
    case 51: edge.endAngle = pair.number(); return true;
    case 73: edge.counterClockwise = pair.wholeNumber() != 0; return true;
    default: return false;
    }
}

bool takeEdge(HatchArcEdge &edge, const DxfPair &pair)
{
    if (pair.code != 40)
        return takeArcCode(edge, pair);
    edge.radius = pair.number();
    return true;
}

bool takeEdge(HatchEllipseEdge &edge, const DxfPair &pair)
{
    switch (pair.code) {
    case 11: setX(edge.majorAxis, pair); return true;
    case 21: setY(edge.majorAxis, pair); return true;
    case 40: edge.ratio = pair.number(); return true;
    default: return takeArcCode(edge, pair);
    }
}

bool takeEdge(HatchSplineEdge &edge, const DxfPair &pair)
{
    SplineCurve &curve = *edge.curve;
    switch (pair.code) {
    case 94: curve.degree = pair.wholeNumber(); return true;
    case 74: curve.periodic = pair.wholeNumber() != 0; return true;
    case 42: curve.weights.push_back(pair.number()); return true;
    case 73: case 95: case 96: // rational (the weights say so), the counts of knots and control points
        pair.number();
        return true;
    default:
        return TakeSplineCode(curve, pair);
    }
}

// A new edge for the type code 72 gives; none for an unknown type.
std::optional<HatchEdge> newEdge(qint32 type)
{
    switch (type) {
    case 1: return HatchLineEdge{};
    case 2: return HatchArcEdge{};
    case 3: return HatchEllipseEdge{};
    case 4: return HatchSplineEdge{std::make_unique<SplineCurve>()};
    default: return std::nullopt;
    }
}
} // namespace

bool HatchEntity::take(const DxfPair &pair)
{
    switch (pair.code) {
    case 92:
        paths.push_back(HatchPath{pair.wholeNumber(), {}, {}});
        m_part = Part::Path;
        m_edgeOpen = false;
        return true;
    case 75:
        style = pair.wholeNumber();
        m_part = Part::Pattern;
        return true;
    case 76: case 52: case 41: case 77: case 78: case 47: // pattern type, angle, scale, double, count; pixel size
        pair.number();
        m_part = Part::Pattern;
        return true;
    case 53:
        patternLines.push_back(HatchPatternLine{pair.number(), {}, {}, {}});
        m_part = Part::Pattern;
        return true;
    case 43: case 44: case 45: case 46: case 49: case 79: {
        const double number = pair.number();
        if (patternLines.empty())
            return true;
        HatchPatternLine &line = patternLines.back();
        if (pair.code == 43)
            line.base.setX(number);
        else if (pair.code == 44)
            line.base.setY(number);
        else if (pair.code == 45)
            line.offset.setX(number);
        else if (pair.code == 46)
            line.offset.setY(number);
        else if (pair.code == 49)
            line.dashes.push_back(number);
        return true;
    }
    case 98: // seed points: where the user picked the area; the paths already say what it is
        pair.number();
        m_part = Part::Seeds;
        return true;
    case 450:
        gradient = pair.wholeNumber() != 0;
        m_part = Part::Gradient;
        return true;
    case 451: case 452: case 453: case 460: case 461: case 462: case 463:
        pair.number();
        m_part = Part::Gradient;
        return true;
    case 470:
        m_part = Part::Gradient;
        return true;
    case 63: case 421: // the gradient's colours; the fill takes the canvas's
        if (m_part != Part::Gradient)
            return false;
        pair.number();
        return true;
    case 2: // the pattern's name: its lines follow in full
        return true;
    case 70:
        solid = pair.wholeNumber() & 1;
        return true;
    case 71: case 91: // associativity, the count of paths
        pair.number();
        return true;
    case 30: elevation = pair.number(); return true;
    case 210: extrusion.x = pair.number(); return true;
    case 220: extrusion.y = pair.number(); return true;
    case 230: extrusion.z = pair.number(); return true;
    default:
        return takePathCode(pair);
    }
}

bool HatchEntity::takePathCode(const DxfPair &pair)
{
    switch (m_part) {
    case Part::Head:  // 10/20: the elevation point, whose x and y are always 0
    case Part::Seeds: // 10/20: a seed point
        if (pair.code != 10 && pair.code != 20)
            return false;
        pair.number();
        return true;
    case Part::Sources:
        if (pair.code != 97 && pair.code != 330)
            return false;
        return true; // handles of the objects the path was made from
    case Part::Pattern:
    case Part::Gradient:
        return false;
    case Part::Path:
        break;
    }
    HatchPath &path = paths.back();
    if (pair.code == 97 && m_edgeOpen && std::holds_alternative<HatchSplineEdge>(path.edges.back()) && !m_fitCountTaken) {
        // A spline edge's count of fit points. Older files write none, so this may already be the count of
        // source objects; either way the points that follow say what they are.
        pair.number();
        m_fitCountTaken = true;
        return true;
    }
    if (pair.code == 97 || pair.code == 330) {
        m_part = Part::Sources;
        return true;
    }
    if (path.flags & HatchPath::Polyline) {
        switch (pair.code) {
        case 72: case 73: case 93: // has bulges, closed (a boundary always is), count of vertices
            pair.number();
            return true;
        case 10: path.vertices.push_back(HatchVertex{QPointF(pair.number(), 0), 0}); return true;
        case 20: {
            const double y = pair.number();
            if (!path.vertices.empty())
                path.vertices.back().point.setY(y);
            return true;
        }
        case 42: {
            const double bulge = pair.number();
            if (!path.vertices.empty())
                path.vertices.back().bulge = bulge;
            return true;
        }
        default:
            return false;
        }
    }
    return takeEdgeCode(pair);
}

bool HatchEntity::takeEdgeCode(const DxfPair &pair)
{
    HatchPath &path = paths.back();
    if (pair.code == 93) { // the count of edges
        pair.number();
        return true;
    }
    if (pair.code == 72) {
        std::optional<HatchEdge> edge = newEdge(pair.wholeNumber());
        m_edgeOpen = edge.has_value();
        m_fitCountTaken = false;
        if (edge)
            path.edges.push_back(std::move(*edge));
        return true;
    }
    if (!m_edgeOpen)
        return false;
    return std::visit([&](auto &edge) { return takeEdge(edge, pair); }, path.edges.back());
}
