#include "entity_context.h"

#include "aci_palette.h"
#include "outline_capture.h"
#include "linetype_texts.h"

#include <cmath>

EntityContext::EntityContext(DxfReader &r, ConversionState &s, Canvas &c, DrawingMapping &m, BlockExpansion &e)
    : reader(r), state(s), canvas(c), map(m), expansion(e), inheritedColor(s.LineColor)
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

Rgb EntityContext::color() const
{
    if (properties.trueColor >= 0)
        return FromTrueColor(quint32(properties.trueColor));
    if (properties.color == 0)
        return inheritedColor;
    if (properties.color != 256)
        return AciColor(properties.color, state.LineColor);
    const QByteArray &name = effectiveLayer();
    const Layer *layer = state.Definitions.layers.find(std::string_view(name.constData(), std::size_t(name.size())));
    if (!layer)
        return state.LineColor;
    return layer->trueColor >= 0 ? FromTrueColor(quint32(layer->trueColor)) : AciColor(layer->color, state.LineColor);
}

bool EntityContext::layerFrozen(const QByteArray &name) const
{
    const Layer *layer = state.Definitions.layers.find(std::string_view(name.constData(), std::size_t(name.size())));
    return (layer && layer->frozen) ||
           (state.Sheet && !state.Sheet->frozenLayers.isEmpty() && state.Sheet->frozenLayers.contains(name.toUpper()));
}

bool EntityContext::layerHides(const QByteArray &name) const
{
    const Layer *layer = state.Definitions.layers.find(std::string_view(name.constData(), std::size_t(name.size())));
    if (layer && layer->hidden())
        return true;
    if (!state.Sheet)
        return false;
    // A sheet is drawn as it is plotted: a layer that is never plotted leaves nothing on it.
    if (layer && !layer->plots)
        return true;
    return !state.Sheet->frozenLayers.isEmpty() && state.Sheet->frozenLayers.contains(name.toUpper());
}

void EntityContext::begin()
{
    properties = EntityProperties();
    if (state.Sheet && state.Sheet->capture)
        state.Sheet->capture->beginEntity(QByteArray());
    map.setEntityTransform(QTransform());
    if (!map.linePattern().empty())
        map.setLinePattern({});
    updateVisibility();
    updateColor();
    updateLineWeight();
}

QByteArray EntityContext::linetypeName() const
{
    const QByteArray &own = properties.linetype;
    if (own.compare("BYBLOCK", Qt::CaseInsensitive) == 0)
        return inheritedLinetype;
    if (!own.isEmpty() && own.compare("BYLAYER", Qt::CaseInsensitive) != 0)
        return own;
    const QByteArray &name = effectiveLayer();
    const Layer *layer = state.Definitions.layers.find(std::string_view(name.constData(), std::size_t(name.size())));
    return layer ? layer->linetype : QByteArray();
}

int EntityContext::lineWeight() const
{
    int weight = properties.lineWeight;
    if (weight == -2)
        weight = inheritedLineWeight;
    else if (weight == -1) {
        const QByteArray &name = effectiveLayer();
        const Layer *layer = state.Definitions.layers.find(std::string_view(name.constData(), std::size_t(name.size())));
        weight = layer ? layer->lineWeight : DefaultLineWeight;
    }
    return weight < 0 ? DefaultLineWeight : std::min(weight, WidestLineWeight);
}

void EntityContext::useLinetype()
{
    if (!drawing() || !state.DrawLinetypes || state.Definitions.linetypes.size() == 0)
        return;
    const QByteArray name = linetypeName();
    const std::vector<double> *pattern =
        state.Definitions.linetypes.find(std::string_view(name.constData(), std::size_t(name.size())));
    // A scale that is no number above 0 leaves the pattern as it stands.
    const double own = properties.linetypeScale, global = state.Definitions.header.linetypeScale;
    double scale = (own > 0 && std::isfinite(own) ? own : 1) * (global > 0 && std::isfinite(global) ? global : 1);
    if (state.Sheet && !state.Sheet->paper)
        scale *= state.Sheet->patternScale;
    if (!pattern) {
        if (!map.linePattern().empty())
            map.setLinePattern({});
        return;
    }
    std::vector<double> scaled(*pattern);
    for (double &element : scaled)
        element *= scale;
    map.setLinePattern(std::move(scaled));
    if (SharedPatternTexts texts = LinetypeTextsOf(state, std::string_view(name.constData(), std::size_t(name.size()))))
        map.setPatternTexts(std::move(texts), scale);
}

void EntityContext::updateLineWeight()
{
    if (state.LineWeightScale > 0 && drawing())
        map.setLineWeight(LineWeightPixels(lineWeight(), state.LineWeightScale));
}

bool EntityContext::next(DxfPair &pair) { return reader.nextInRecord(pair); }

bool EntityContext::common(const DxfPair &pair)
{
    switch (pair.code) {
    case 8:
        // Entities come on a few layers: the name seen last is shared, not copied again.
        if (std::string_view(m_layerSeen.constData(), std::size_t(m_layerSeen.size())) != pair.value)
            m_layerSeen = QByteArray(pair.value.data(), qsizetype(pair.value.size()));
        properties.layer = m_layerSeen;
        updateColor(); // by layer, the colour and the line weight follow
        updateLineWeight();
        break;
    case 6:
        properties.linetype = QByteArray(pair.value.data(), qsizetype(pair.value.size()));
        return true;
    case 48:
        properties.linetypeScale = pair.number();
        return true;
    case 370:
        properties.lineWeight = pair.integer();
        updateLineWeight();
        return true;
    case 5:
        // A sheet's clip boundaries are named by their handles.
        if (state.Sheet && state.Sheet->capture && drawing())
            state.Sheet->capture->beginEntity(QByteArray(pair.value.data(), qsizetype(pair.value.size())).toUpper());
        return true;
    case 60:
        properties.invisible = pair.integer() == 1;
        break;
    case 67:
        properties.paperSpace = pair.integer() == 1;
        break;
    case 62:
        properties.color = pair.integer();
        updateColor();
        return true;
    case 420:
        properties.trueColor = pair.integer() & 0xFFFFFF; // the top byte should be 0; whatever it holds is left out
        updateColor();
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
    map.setVisible(!properties.invisible && !otherSpace() && !layerHides(effectiveLayer()));
}

void EntityContext::drawText(const TextShapes &shapes)
{
    countPieces(qint64(shapes.glyphs.size()));
    map.text(shapes);
}
