#include "hatch_entity.h"

#include "pair_value.h"
#include "spline_entity.h"

namespace {
void setX(QPointF &point, std::string_view value) { point.setX(PairNumber(value)); }
void setY(QPointF &point, std::string_view value) { point.setY(PairNumber(value)); }

// One code of an edge of the given type: true when the type has it.
bool takeEdge(HatchLineEdge &edge, int code, std::string_view value)
{
    switch (code) {
    case 10: setX(edge.start, value); return true;
    case 20: setY(edge.start, value); return true;
    case 11: setX(edge.end, value); return true;
    case 21: setY(edge.end, value); return true;
    default: return false;
    }
}

// The codes that circular and elliptic arcs share: centre, angles and direction.
template <typename Arc>
bool takeArcCode(Arc &edge, int code, std::string_view value)
{
    switch (code) {
    case 10: setX(edge.centre, value); return true;
    case 20: setY(edge.centre, value); return true;
    case 50: edge.startAngle = PairNumber(value); return true;
    case 51: edge.endAngle = PairNumber(value); return true;
    case 73: edge.counterClockwise = PairInteger(value) != 0; return true;
    default: return false;
    }
}

bool takeEdge(HatchArcEdge &edge, int code, std::string_view value)
{
    if (code != 40)
        return takeArcCode(edge, code, value);
    edge.radius = PairNumber(value);
    return true;
}

bool takeEdge(HatchEllipseEdge &edge, int code, std::string_view value)
{
    switch (code) {
    case 11: setX(edge.majorAxis, value); return true;
    case 21: setY(edge.majorAxis, value); return true;
    case 40: edge.ratio = PairNumber(value); return true;
    default: return takeArcCode(edge, code, value);
    }
}

bool takeEdge(HatchSplineEdge &edge, int code, std::string_view value)
{
    SplineCurve &curve = *edge.curve;
    switch (code) {
    case 94: curve.degree = PairInteger(value); return true;
    case 74: curve.periodic = PairInteger(value) != 0; return true;
    case 42: curve.weights.push_back(PairNumber(value)); return true;
    case 73: case 95: case 96: // rational (the weights say so), the counts of knots and control points
        PairNumber(value);
        return true;
    default:
        return TakeSplineCode(curve, code, value);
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

bool HatchEntity::take(int code, std::string_view value)
{
    switch (code) {
    case 92:
        paths.push_back(HatchPath{PairInteger(value), {}, {}});
        m_part = Part::Path;
        m_edgeOpen = false;
        return true;
    case 75:
        style = PairInteger(value);
        m_part = Part::Pattern;
        return true;
    case 76: case 52: case 41: case 77: case 78: case 47: // pattern type, angle, scale, double, count; pixel size
        PairNumber(value);
        m_part = Part::Pattern;
        return true;
    case 53:
        patternLines.push_back(HatchPatternLine{PairNumber(value), {}, {}, {}});
        m_part = Part::Pattern;
        return true;
    case 43: case 44: case 45: case 46: case 49: case 79: {
        const double number = PairNumber(value);
        if (patternLines.empty())
            return true;
        HatchPatternLine &line = patternLines.back();
        if (code == 43)
            line.base.setX(number);
        else if (code == 44)
            line.base.setY(number);
        else if (code == 45)
            line.offset.setX(number);
        else if (code == 46)
            line.offset.setY(number);
        else if (code == 49)
            line.dashes.push_back(number);
        return true;
    }
    case 98: // seed points: where the user picked the area; the paths already say what it is
        PairNumber(value);
        m_part = Part::Seeds;
        return true;
    case 450:
        gradient = PairInteger(value) != 0;
        m_part = Part::Gradient;
        return true;
    case 451: case 452: case 453: case 460: case 461: case 462: case 463:
        PairNumber(value);
        m_part = Part::Gradient;
        return true;
    case 470:
        m_part = Part::Gradient;
        return true;
    case 63: case 421: // the gradient's colours; the fill takes the canvas's
        if (m_part != Part::Gradient)
            return false;
        PairNumber(value);
        return true;
    case 2: // the pattern's name: its lines follow in full
        return true;
    case 70:
        solid = PairInteger(value) & 1;
        return true;
    case 71: case 91: // associativity, the count of paths
        PairNumber(value);
        return true;
    case 30: elevation = PairNumber(value); return true;
    case 210: extrusion.x = PairNumber(value); return true;
    case 220: extrusion.y = PairNumber(value); return true;
    case 230: extrusion.z = PairNumber(value); return true;
    default:
        return takePathCode(code, value);
    }
}

bool HatchEntity::takePathCode(int code, std::string_view value)
{
    switch (m_part) {
    case Part::Head:  // 10/20: the elevation point, whose x and y are always 0
    case Part::Seeds: // 10/20: a seed point
        if (code != 10 && code != 20)
            return false;
        PairNumber(value);
        return true;
    case Part::Sources:
        if (code != 97 && code != 330)
            return false;
        return true; // handles of the objects the path was made from
    case Part::Pattern:
    case Part::Gradient:
        return false;
    case Part::Path:
        break;
    }
    HatchPath &path = paths.back();
    if (code == 97 && m_edgeOpen && std::holds_alternative<HatchSplineEdge>(path.edges.back()) && !m_fitCountTaken) {
        // A spline edge's count of fit points. Older files write none, so this may already be the count of
        // source objects; either way the points that follow say what they are.
        PairNumber(value);
        m_fitCountTaken = true;
        return true;
    }
    if (code == 97 || code == 330) {
        m_part = Part::Sources;
        return true;
    }
    if (path.flags & HatchPath::Polyline) {
        switch (code) {
        case 72: case 73: case 93: // has bulges, closed (a boundary always is), count of vertices
            PairNumber(value);
            return true;
        case 10: path.vertices.push_back(HatchVertex{QPointF(PairNumber(value), 0), 0}); return true;
        case 20: {
            const double y = PairNumber(value);
            if (!path.vertices.empty())
                path.vertices.back().point.setY(y);
            return true;
        }
        case 42: {
            const double bulge = PairNumber(value);
            if (!path.vertices.empty())
                path.vertices.back().bulge = bulge;
            return true;
        }
        default:
            return false;
        }
    }
    return takeEdgeCode(code, value);
}

bool HatchEntity::takeEdgeCode(int code, std::string_view value)
{
    HatchPath &path = paths.back();
    if (code == 93) { // the count of edges
        PairNumber(value);
        return true;
    }
    if (code == 72) {
        std::optional<HatchEdge> edge = newEdge(PairInteger(value));
        m_edgeOpen = edge.has_value();
        m_fitCountTaken = false;
        if (edge)
            path.edges.push_back(std::move(*edge));
        return true;
    }
    if (!m_edgeOpen)
        return false;
    return std::visit([&](auto &edge) { return takeEdge(edge, code, value); }, path.edges.back());
}
