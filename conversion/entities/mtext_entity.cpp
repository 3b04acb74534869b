/*
 * Collects an MTEXT entity's group codes into its fields one pair at a time. Codes the text does
 * not own return false so that the caller can handle them.
 */
#include "mtext_entity.h"

#include "dxf_field.h"
#include "text_limits.h"

#include <algorithm>

bool MTextEntity::take(int code, std::string_view v)
{
    // Once code 101 has been seen, every later pair is swallowed as part of the embedded object.
    if (m_embedded)
        return true;
    switch (code) {
    case 1:
    case 3:
        // Codes 1 and 3 are chunks of one value, each cut to the room left under MaxTextBytes.
        // With 10 bytes left, a 250-byte chunk adds 10; with none left, it adds nothing.
        value.append(v.substr(0, MaxTextBytes - std::min(MaxTextBytes, value.size())));
        return true;
    case 7: style.assign(v); return true;
    case 10: insertion.setX(DxfNumber(v)); return true;
    case 20: insertion.setY(DxfNumber(v)); return true;
    // direction stays empty until 11 or 21 arrives; the other coordinate keeps its earlier value,
    // or 0.
    case 11: direction = QPointF(DxfNumber(v), direction.value_or(QPointF()).y()); return true;
    case 21: direction = QPointF(direction.value_or(QPointF()).x(), DxfNumber(v)); return true;
    case 40: height = DxfNumber(v); return true;
    case 41: referenceWidth = DxfNumber(v); return true;
    case 44: lineSpacing = DxfNumber(v); return true;
    case 50:
        // After code 75 marks columns, a later 50 no longer sets the rotation.
        if (!m_columns)
            rotationDegrees = DxfNumber(v);
        return true;
    case 75: m_columns = true; return true;
    case 71: attachment = DxfInteger(v); return true;
    case 101: m_embedded = true; return true;
    case 210: extrusion.x = DxfNumber(v); return true;
    case 220: extrusion.y = DxfNumber(v); return true;
    case 230: extrusion.z = DxfNumber(v); return true;
    default: return false;
    }
}
