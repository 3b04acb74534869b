#include "layer_table.h"

QByteArray LayerTable::key(std::string_view name)
{
    QByteArray k(name.data(), qsizetype(name.size()));
    return k.toUpper();
}

void LayerTable::add(std::string_view name, const Layer &layer)
{
    m_layers.insert(key(name), layer);
    m_haveLast = false;
}

const Layer *LayerTable::find(std::string_view name) const
{
    if (m_haveLast && std::string_view(m_lastName.constData(), std::size_t(m_lastName.size())) == name)
        return m_last;
    const auto it = m_layers.constFind(key(name));
    m_last = it == m_layers.constEnd() ? nullptr : &it.value();
    m_lastName = QByteArray(name.data(), qsizetype(name.size()));
    m_haveLast = true;
    return m_last;
}

bool LayerTable::hides(std::string_view name) const
{
    const Layer *layer = find(name);
    return layer && layer->hidden();
}

void LayerTable::clear()
{
    m_layers.clear();
    m_haveLast = false;
}
