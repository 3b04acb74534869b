#pragma once

#include <QByteArray>
#include <QTransform>

class EntityContext;

/// Draws the entities of block `name` through `placement` (the block's units, after its base point is
/// moved to the origin, into the referencing entity's units), nested inside what `ctx` draws through.
/// Entities on layer 0 take the layer of the entity `ctx` is reading, and entities of colour 0 (by block)
/// its colour. A missing block, a block that contains itself, nesting beyond BlockExpansion::MaxDepth and
/// work beyond the budget are noted and skipped. Returns false when the block would draw nothing wherever
/// it is placed (missing, contains itself, nests too deep, or the budget is spent), so that an array of it
/// stops at once. Fails as the block's handlers do.
bool DrawBlock(EntityContext &ctx, const QByteArray &name, const QTransform &placement);
