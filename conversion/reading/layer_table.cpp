#include "layer_table.h"

#include <algorithm>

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
    // Entities change layers often: a short name is looked up through a key on the stack, without allocating.
    char upper[64];
    QHash<QByteArray, Layer>::const_iterator it;
    if (name.size() <= sizeof upper) {
        for (std::size_t i = 0; i < name.size(); ++i)
            upper[i] = name[i] >= 'a' && name[i] <= 'z' ? char(name[i] - 'a' + 'A') : name[i];
        it = m_layers.constFind(QByteArray::fromRawData(upper, qsizetype(name.size())));
    } else {
        it = m_layers.constFind(key(name));
    }
    m_last = it == m_layers.constEnd() ? nullptr : &it.value();
    m_lastName.resize(qsizetype(name.size())); // keeps its room: no allocation once it has held a longer name
    std::copy(name.begin(), name.end(), m_lastName.data());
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
