/*
 * Maps each entity type name to the handler that reads it, through a fixed table searched in
 * order. Several names share one handler where their codes are read alike: ARC with CIRCLE, TRACE
 * with SOLID, 3DLINE with LINE, the three dimension kinds, and MLEADER with MULTILEADER.
 */
#include "entity_handlers.h"

#include <array>
#include <utility>

namespace {
// A new entity kind is a new row and a new unit.
constexpr std::array<std::pair<std::string_view, EntityHandler>, 31> Handlers{{
    {"LINE", DoLine},
    {"LWPOLYLINE", DoPolyline},
    {"CIRCLE", DoCircle},
    {"ARC", DoCircle},
    {"POINT", DoPoint},
    {"ELLIPSE", DoEllipse},
    {"POLYLINE", DoHeavyPolyline},
    {"SOLID", DoSolid},
    {"TRACE", DoSolid},
    {"3DFACE", Do3DFace},
    {"MESH", DoMesh},
    {"IMAGE", DoImage},
    {"XLINE", DoXLine},
    {"RAY", DoRay},
    {"3DLINE", DoLine},
    {"INSERT", DoInsert},
    {"DIMENSION", DoDimension},
    {"ARC_DIMENSION", DoDimension},
    {"LARGE_RADIAL_DIMENSION", DoDimension},
    {"ACAD_TABLE", DoTable},
    {"LEADER", DoLeader},
    {"MULTILEADER", DoMultiLeader},
    {"MLEADER", DoMultiLeader},
    {"MLINE", DoMLine},
    {"SPLINE", DoSpline},
    {"HATCH", DoHatch},
    {"TEXT", DoText},
    {"ATTRIB", DoAttribute},
    {"ATTDEF", DoAttributeDefinition},
    {"MTEXT", DoMText},
    {"VIEWPORT", DoViewport},
}};
} // namespace

EntityHandler FindHandler(std::string_view type)
{
    // A linear scan with exact, case-sensitive comparison over the 31 rows, so each lookup costs
    // at most 31 comparisons.
    for (const auto &[name, handler] : Handlers)
        if (name == type)
            return handler;
    // SEQEND and VERTEX are not in the table, so they give null here, as any unknown name does.
    return nullptr;
}
