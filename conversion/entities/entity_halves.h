#pragma once

#include <QString>
#include <QtGlobal>

class EntityContext;
struct ConversionProgress;

/// Reads the ENTITIES section from its first type name on, as ReadEntities() does. In the measuring pass
/// a large section is read in two halves at once, the second by another thread from the first entity
/// past its middle, and what the two measured is joined; where the first half does not end just where
/// the second began (the section ended before, or a record ran across the middle), the first reads on to
/// the end and the second's work is dropped; so too where the two together drew more entities through
/// block references than one pass may. Errors are those of reading it whole: the first in the file
/// wins, on its own line.
void ReadEntitySection(EntityContext &ctx, ConversionProgress *progress);

/// Where the second half may begin, at or after byte `from` of the file at `path`: the start of a line
/// naming an entity kind that stands on its own (not an ATTRIB) after a line that reads 0. -1 where the
/// mebibyte from `from` on holds none, or the file cannot be read.
qint64 FindEntityHalf(const QString &path, qint64 from);

/// The least size in bytes of the file from the section's first entity on for it to be read in halves.
qint64 EntityHalvesThreshold();
/// Sets it (tests lower it to read small files in halves).
void SetEntityHalvesThreshold(qint64 bytes);
