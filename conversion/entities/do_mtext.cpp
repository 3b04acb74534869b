#include "entity_context.h"
#include "entity_handlers.h"
#include "mtext_entity.h"
#include "text_layout.h"
#include "text_resources.h"

void DoMText(EntityContext &ctx)
{
    MTextEntity text(ctx.state.TextDecoder);
    for (DxfPair pair; ctx.next(pair);)
        if (!text.take(pair.code, pair.value))
            ctx.common(pair);
    if (!ctx.map.visible())
        return;
    // The insertion point and direction are the drawing's own; the layout turns the text over itself
    // where its plane is seen from below.
    ctx.drawText(LayoutMText(text, TextStyleNamed(ctx.state, text.style), TextFonts(ctx.state)));
}
