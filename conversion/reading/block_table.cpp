#include "block_table.h"

namespace {
QByteArray key(std::string_view name) { return QByteArray(name.data(), qsizetype(name.size())).toUpper(); }
} // namespace

bool BlockTable::add(std::string_view name, BlockDefinition definition)
{
    const QByteArray k = key(name);
    const auto it = m_blocks.constFind(k);
    const qint64 replaced = it == m_blocks.constEnd() ? 0 : it->text.size();
    if (m_bytes - replaced + definition.text.size() > MaxBytes)
        return false;
    m_bytes += definition.text.size() - replaced;
    m_blocks.insert(k, std::move(definition));
    return true;
}

const BlockDefinition *BlockTable::find(std::string_view name) const
{
    const auto it = m_blocks.constFind(key(name));
    return it == m_blocks.constEnd() ? nullptr : &it.value();
}

void BlockTable::clear()
{
    m_blocks.clear();
    m_bytes = 0;
}
