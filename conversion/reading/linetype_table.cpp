#include "linetype_table.h"

#include "dxf_reader.h"

#include <algorithm>
#include <cmath>

void LinetypeTable::add(std::string_view name, const std::vector<double> &elements)
{
    const QByteArray key = QByteArray(name.data(), qsizetype(name.size())).toUpper();
    m_patterns.remove(key);
    if (elements.empty() || elements.size() > std::size_t(MaxElements))
        return;
    if (!std::all_of(elements.begin(), elements.end(), [](double e) { return std::isfinite(e); }))
        return;
    const auto ink = std::find_if(elements.begin(), elements.end(), [](double e) { return e >= 0; });
    const bool gap = std::any_of(elements.begin(), elements.end(), [](double e) { return e < 0; });
    if (ink == elements.end() || !gap)
        return; // all gaps, or a dash without end: continuous
    std::vector<double> pattern(ink, elements.end());
    pattern.insert(pattern.end(), elements.begin(), ink);
    m_patterns.insert(key, std::move(pattern));
}

const std::vector<double> *LinetypeTable::find(std::string_view name) const
{
    if (m_patterns.isEmpty() || name.empty())
        return nullptr;
    const auto it = m_patterns.constFind(QByteArray(name.data(), qsizetype(name.size())).toUpper());
    return it == m_patterns.constEnd() ? nullptr : &*it;
}

void ReadLinetype(DxfReader &reader, LinetypeTable &table)
{
    QByteArray name;              // code 2
    std::vector<double> elements; // code 49, drawing units; a text or shape element (74) keeps its length
    bool tooMany = false;
    for (DxfPair pair; reader.nextInRecord(pair);) {
        if (pair.code == 2)
            name = QByteArray(pair.value.data(), qsizetype(pair.value.size()));
        else if (pair.code == 49) {
            // Held only up to the limit, so that a vast record costs no memory.
            if (elements.size() < std::size_t(LinetypeTable::MaxElements))
                elements.push_back(pair.number());
            else
                tooMany = true;
        }
    }
    if (tooMany)
        elements.clear();
    table.add(std::string_view(name.constData(), std::size_t(name.size())), elements);
}
