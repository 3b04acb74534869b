#include "entity_context.h"
#include "entity_handlers.h"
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
    ctx.map.text(LayoutText(text, TextStyleNamed(ctx.state, text.style), TextFonts(ctx.state)));
}
} // namespace

void DoText(EntityContext &ctx) { drawText(ctx, TextEntity::Kind::Text); }

void DoAttribute(EntityContext &ctx) { drawText(ctx, TextEntity::Kind::Attribute); }
