#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointF>

#include <string_view>

// One block definition of the BLOCKS section. Its entities are kept as the
// file wrote them and read again for each reference, so that the memory a
// drawing takes grows with its definitions, never with its references.
struct BlockDefinition
{
    QByteArray text;    // its entities, from the first one's type name to ENDBLK
    qint64 firstLine = 1; // the file's line on which `text` starts
    QPointF base;       // codes 10, 20: the base point, drawing units
    int flags = 0;      // code 70
};

// The block definitions by name; names match without regard to case.
class BlockTable
{
public:
    /// The most the definitions' texts may take together, in bytes.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    /// Adds or replaces the block `name`. Returns false, adding nothing, when the texts would exceed MaxBytes.
    bool add(std::string_view name, BlockDefinition definition);
    /// The block `name`, or nullptr.
    const BlockDefinition *find(std::string_view name) const;
    void clear();
    qint64 bytes() const { return m_bytes; }

private:
    QHash<QByteArray, BlockDefinition> m_blocks;
    qint64 m_bytes = 0;
};
