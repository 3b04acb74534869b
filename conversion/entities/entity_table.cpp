#include "entity_handlers.h"

#include <array>
#include <utility>

namespace {
// Tested in this order. A new entity kind is a new row and a new unit.
constexpr std::array<std::pair<std::string_view, EntityHandler>, 5> Handlers{{
    {"AcDbPoint", DoPoint},
    {"AcDbLine", DoLine},
    {"AcDbPolyline", DoPolyline},
    {"AcDbCircle", DoCircle},
    {"AcDbEllipse", DoEllipse},
}};
} // namespace

EntityHandler FindHandler(std::string_view marker)
{
    // Every marker starts so; most values are numbers and leave at once.
    if (marker.size() < 8 || marker.substr(0, 4) != "AcDb")
        return nullptr;
    for (const auto &[name, handler] : Handlers)
        if (name == marker)
            return handler;
    return nullptr;
}
