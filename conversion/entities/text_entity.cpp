#include "text_entity.h"

#include "dxf_field.h"

bool TextEntity::take(int code, std::string_view v)
{
    if (m_embedded)
        return true;
    const bool attribute = kind != Kind::Text;
    switch (code) {
    case 1: value.assign(v); return true;
    case 2:
        if (!attribute)
            return false;
        tag.assign(v);
        return true;
    case 7: style.assign(v); return true;
    case 10: insertion.setX(DxfNumber(v)); return true;
    case 20: insertion.setY(DxfNumber(v)); return true;
    case 11: alignment = QPointF(DxfNumber(v), alignment.value_or(QPointF()).y()); return true;
    case 21: alignment = QPointF(alignment.value_or(QPointF()).x(), DxfNumber(v)); return true;
    case 40: height = DxfNumber(v); return true;
    case 41: widthFactor = DxfNumber(v); return true;
    case 50: rotationDegrees = DxfNumber(v); return true;
    case 51: obliqueDegrees = DxfNumber(v); return true;
    case 70:
        if (!attribute)
            return false;
        attributeFlags = DxfInteger(v);
        return true;
    case 71: generation = DxfInteger(v); return true;
    case 72: horizontal = DxfInteger(v); return true;
    case 73:
        if (attribute)
            return true; // the field length, which changes nothing drawn
        vertical = DxfInteger(v);
        return true;
    case 74:
        if (!attribute)
            return false;
        vertical = DxfInteger(v);
        return true;
    case 101: // an attribute's embedded MTEXT follows, repeating codes with other meanings
        m_embedded = attribute;
        return attribute;
    case 210: extrusion.x = DxfNumber(v); return true;
    case 220: extrusion.y = DxfNumber(v); return true;
    case 230: extrusion.z = DxfNumber(v); return true;
    default: return false;
    }
}
