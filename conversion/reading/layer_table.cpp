#include "layer_table.h"

#include <algorithm>

QByteArray LayerTable::key(std::string_view name)
{
    QByteArray k(name.data(), qsizetype(name.size()));
    return k.toUpper();
}

namespace {
Layer switched(Layer layer, bool shown)
{
    layer.off = !shown;
    if (shown)
        layer.frozen = false;
    return layer;
}
} // namespace

void LayerTable::add(std::string_view name, const Layer &layer)
{
    const QByteArray k = key(name);
    const QByteArray written(name.data(), qsizetype(name.size()));
    const auto same = std::find_if(m_rows.begin(), m_rows.end(), [&](const LayerRow &row) { return row.name.toUpper() == k; });
    if (same != m_rows.end())
        *same = {written, layer};
    else
        m_rows.append({written, layer});
    const auto it = m_switches.constFind(k);
    m_layers.insert(k, it == m_switches.constEnd() ? layer : switched(layer, it.value()));
    m_haveLast = false;
}

void LayerTable::setSwitches(const LayerSwitches &switches)
{
    m_switches.clear();
    for (auto it = switches.constBegin(); it != switches.constEnd(); ++it)
        m_switches.insert(it.key().toUpper(), it.value());
    rebuild();
}

void LayerTable::rebuild()
{
    m_layers.clear();
    // A layer the file does not list still takes its switch.
    for (auto it = m_switches.constBegin(); it != m_switches.constEnd(); ++it)
        m_layers.insert(it.key(), switched(Layer(), it.value()));
    for (const LayerRow &row : m_rows) {
        const QByteArray k = row.name.toUpper();
        const auto it = m_switches.constFind(k);
        m_layers.insert(k, it == m_switches.constEnd() ? row.layer : switched(row.layer, it.value()));
    }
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
    m_rows.clear();
    rebuild();
}
