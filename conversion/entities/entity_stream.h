#pragma once

#include <QtGlobal>

class EntityContext;

/// Reads entities from where a type name is read next up to ENDSEC, ENDBLK or EOF (taking that name),
/// handing each to its handler, and skipping (and counting) the kinds that draw nothing. Fails as the
/// handlers do; a handler's failure without a line names the line where its entity starts.
void ReadEntities(EntityContext &ctx);

/// ReadEntities(), stopping instead where the next entity's type name starts at byte `stopAt` of the file:
/// true when it stopped there, false when it read to the end (an entity that ran across `stopAt` reads on).
bool ReadEntitiesUpTo(EntityContext &ctx, qint64 stopAt);
