#include "entity_stream.h"

#include "entity_context.h"
#include "entity_handlers.h"

void ReadEntities(EntityContext &ctx) { ReadEntitiesUpTo(ctx, -1); }

bool ReadEntitiesUpTo(EntityContext &ctx, qint64 stopAt)
{
    for (;;) {
        if (stopAt >= 0 && ctx.reader.offset() >= stopAt) {
            if (ctx.reader.offset() == stopAt)
                return true;
            stopAt = -1; // passed inside an entity: there is no stop here
        }
        const std::string_view type = ctx.reader.nextLine();
        if (type == "ENDSEC" || type == "ENDBLK" || type == "EOF")
            return false;
        if (!ctx.expansion.open.empty() && ++ctx.expansion.drawn > BlockExpansion::Budget)
            return false; // inside a reference, and the budget is spent
        ctx.begin();
        if (EntityHandler handler = FindHandler(type)) {
            const qint64 line = ctx.reader.line();
            try {
                handler(ctx);
            } catch (ConversionError &error) {
                // A failure of the geometry names the entity's line; a wrong setting is no line's fault.
                if (error.kind() != ConversionError::Kind::InvalidSetting)
                    error.setPlace(ctx.reader.path(), line);
                throw;
            }
        } else {
            if (ctx.state.Pass == 1)
                ++ctx.state.SkippedKinds[QByteArray(type.data(), qsizetype(type.size()))];
            SkipRecord(ctx.reader);
        }
    }
}
