#include "entity_context.h"
#include "entity_handlers.h"
#include "entity_stream.h"
#include "text_entity.h"
#include "text_layout.h"
#include "text_resources.h"

namespace {
void drawText(EntityContext &ctx, TextEntity::Kind kind)
{
    TextEntity text(kind, ctx.state.TextDecoder);
    for (DxfPair pair; ctx.next(pair);)
        if (!text.take(pair.code, pair.value))
            ctx.common(pair);
    if (!ctx.map.visible())
        return;
    // The layout places the text in its own plane (seen from below, it mirrors it), so the mapping keeps
    // the drawing's plane: the extrusion is applied once.
    ctx.drawText(LayoutText(text, TextStyleNamed(ctx.state, text.style), TextFonts(ctx.state)));
}
} // namespace

void DoText(EntityContext &ctx) { drawText(ctx, TextEntity::Kind::Text); }

void DoAttribute(EntityContext &ctx) { drawText(ctx, TextEntity::Kind::Attribute); }

void DoAttributeDefinition(EntityContext &ctx)
{
    // Inside a block a definition is the template of its references' attributes, which draw themselves;
    // outside one it shows as its tag.
    if (!ctx.expansion.open.empty()) {
        SkipRecord(ctx.reader);
        return;
    }
    drawText(ctx, TextEntity::Kind::AttributeDefinition);
}
