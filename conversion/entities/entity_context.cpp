#include "entity_context.h"

EntityContext::EntityContext(DxfReader &r, ConversionState &s, Canvas &c, DrawingMapping &m, BlockExpansion &e)
    : reader(r), state(s), canvas(c), map(m), expansion(e)
{
}

const QByteArray &EntityContext::effectiveLayer() const
{
    return properties.layer == "0" && !inheritedLayer.isEmpty() ? inheritedLayer : properties.layer;
}

void EntityContext::note(const QString &text)
{
    if (state.Pass == 1 && !state.Notes.contains(text))
        state.Notes.append(text);
}

void EntityContext::begin()
{
    properties = EntityProperties();
    map.setEntityTransform(QTransform());
    updateVisibility();
}

bool EntityContext::next(DxfPair &pair)
{
    pair.code = reader.ReadGroupCode();
    if (pair.code == 0)
        return false;
    pair.value = reader.nextLine();
    pair.line = reader.line();
    return true;
}

bool EntityContext::common(const DxfPair &pair)
{
    switch (pair.code) {
    case 8:
        properties.layer = QByteArray(pair.value.data(), qsizetype(pair.value.size()));
        break;
    case 60:
        properties.invisible = pair.integer() == 1;
        break;
    case 67:
        properties.paperSpace = pair.integer() == 1;
        break;
    case 62:
        properties.color = pair.integer();
        return true;
    case 420:
        properties.trueColor = pair.integer() & 0xFFFFFF;
        return true;
    case 210:
    case 220:
    case 230:
        properties.extrusion.take(pair.code, pair.number());
        return true;
    default:
        return false;
    }
    updateVisibility();
    return true;
}

void EntityContext::useEntityPlane(double elevation)
{
    map.setEntityTransform(properties.extrusion.toPlanView(elevation));
}

void EntityContext::updateVisibility()
{
    const QByteArray &name = effectiveLayer();
    const std::string_view layer(name.constData(), std::size_t(name.size()));
    map.setVisible(!properties.invisible && !properties.paperSpace && !state.Layers.hides(layer));
}
