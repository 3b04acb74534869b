#include "entity_context.h"

#include "numbers.h"

#include <cmath>

EntityContext::EntityContext(DxfReader &r, ConversionState &s, Canvas &c) : reader(r), state(s), canvas(c) {}

double EntityContext::multiplier()
{
    if (!m_haveMultiplier) {
        m_multiplier = SettingNumber(state.DxfMultiplier, "DXF multiplier");
        if (!(m_multiplier > 0) || !std::isfinite(m_multiplier))
            throw ConversionError(ConversionError::Kind::InvalidSetting,
                                  QStringLiteral("the DXF multiplier must be a number greater than 0, not \"%1\"")
                                      .arg(state.DxfMultiplier));
        m_haveMultiplier = true;
    }
    return m_multiplier;
}
