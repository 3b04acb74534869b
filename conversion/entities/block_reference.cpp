#include "block_reference.h"

#include "entity_context.h"
#include "entity_stream.h"

#include <algorithm>

namespace {
// False when the budget of entities drawn through references is spent (a note says so once).
bool budgetLeft(EntityContext &ctx)
{
    if (ctx.expansion.drawn < BlockExpansion::Budget)
        return true;
    ctx.note(QStringLiteral("block references would draw more than %1 entities; the rest is left out")
                 .arg(BlockExpansion::Budget));
    return false;
}
} // namespace

bool DrawBlock(EntityContext &ctx, const QByteArray &name, const QTransform &placement)
{
    const std::string_view key(name.constData(), std::size_t(name.size()));
    const BlockDefinition *block = ctx.state.Definitions.blocks.find(key);
    if (!block) {
        ctx.note(QStringLiteral("block \"%1\" is referenced but not defined; left out").arg(QString::fromUtf8(name)));
        return false;
    }
    BlockExpansion &expansion = ctx.expansion;
    const QByteArray upper = name.toUpper();
    if (std::find(expansion.open.begin(), expansion.open.end(), upper) != expansion.open.end() ||
        int(expansion.open.size()) >= BlockExpansion::MaxDepth) {
        ctx.note(QStringLiteral("block \"%1\" contains itself or nests too deep; drawn once")
                     .arg(QString::fromUtf8(name)));
        return false;
    }
    if (!budgetLeft(ctx))
        return false;
    ++expansion.drawn; // an empty block costs a little too, so that vast arrays of it end
    if (expansion.progress && expansion.progress->cancelRequested.load(std::memory_order_relaxed))
        throw ConversionError(ConversionError::Kind::Cancelled, QStringLiteral("the conversion was cancelled"));

    DxfReader reader(block->text, ctx.reader.path(), block->firstLine);
    EntityContext inner(reader, ctx.state, ctx.canvas, ctx.map, expansion);
    inner.inheritedLayer = ctx.effectiveLayer();
    if (ctx.state.DrawingColors)
        inner.inheritedColor = ctx.color();
    // By block, entities take the reference's linetype and line weight.
    if (ctx.state.Definitions.linetypes.size() > 0)
        inner.inheritedLinetype = ctx.linetypeName();
    if (ctx.state.LineWeightScale > 0)
        inner.inheritedLineWeight = ctx.lineWeight();
    const QTransform outer = ctx.map.blockTransform();
    ctx.map.setBlockTransform(QTransform::fromTranslate(-block->base.x(), -block->base.y()) * placement * outer);
    expansion.open.push_back(upper);
    const auto restore = [&] {
        expansion.open.pop_back();
        ctx.map.setBlockTransform(outer);
        ctx.updateVisibility();
        ctx.updateColor();
        ctx.updateLineWeight();
    };
    try {
        ReadEntities(inner);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return true;
}
