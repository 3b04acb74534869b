#include "linetype_table.h"

#include "dxf_reader.h"

#include <algorithm>
#include <cmath>

void LinetypeTable::add(std::string_view name, const std::vector<double> &elements, std::vector<LinetypeText> texts)
{
    const QByteArray key = QByteArray(name.data(), qsizetype(name.size())).toUpper();
    m_patterns.remove(key);
    m_texts.remove(key);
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
    // The texts follow their elements to where the leading gaps moved.
    const std::size_t n = elements.size(), first = std::size_t(ink - elements.begin());
    std::erase_if(texts, [n](const LinetypeText &t) { return t.element >= n || t.text.isEmpty(); });
    for (LinetypeText &text : texts)
        text.element = (text.element + n - first) % n;
    if (!texts.empty())
        m_texts.insert(key, std::move(texts));
}

const std::vector<double> *LinetypeTable::find(std::string_view name) const
{
    if (m_patterns.isEmpty() || name.empty())
        return nullptr;
    const auto it = m_patterns.constFind(QByteArray(name.data(), qsizetype(name.size())).toUpper());
    return it == m_patterns.constEnd() ? nullptr : &*it;
}

const std::vector<LinetypeText> *LinetypeTable::findTexts(std::string_view name) const
{
    if (m_texts.isEmpty() || name.empty())
        return nullptr;
    const auto it = m_texts.constFind(QByteArray(name.data(), qsizetype(name.size())).toUpper());
    return it == m_texts.constEnd() ? nullptr : &*it;
}

void ReadLinetype(DxfReader &reader, LinetypeTable &table)
{
    QByteArray name;              // code 2
    std::vector<double> elements; // code 49, drawing units; a text or shape element (74) keeps its length
    std::vector<LinetypeText> texts;
    LinetypeText element;         // what the last element carries, until the next 49
    bool tooMany = false;
    auto keepElement = [&] {
        if ((element.flags & LinetypeText::Text) && !(element.flags & LinetypeText::Shape) && !elements.empty())
            texts.push_back(element);
    };
    for (DxfPair pair; reader.nextInRecord(pair);) {
        switch (pair.code) {
        case 2:
            name = QByteArray(pair.value.data(), qsizetype(pair.value.size()));
            break;
        case 49:
            keepElement();
            element = LinetypeText();
            // Held only up to the limit, so that a vast record costs no memory.
            if (elements.size() < std::size_t(LinetypeTable::MaxElements)) {
                elements.push_back(pair.number());
                element.element = elements.size() - 1;
            } else {
                tooMany = true;
            }
            break;
        case 74: element.flags = pair.integer(); break;
        case 340: element.styleHandle = QByteArray(pair.value.data(), qsizetype(pair.value.size())).toUpper(); break;
        case 46: element.scale = pair.number(); break;
        case 50: element.rotationDegrees = pair.number(); break;
        case 44: element.x = pair.number(); break;
        case 45: element.y = pair.number(); break;
        case 9: element.text = QByteArray(pair.value.data(), qsizetype(pair.value.size())); break;
        default: break;
        }
    }
    if (!tooMany)
        keepElement();
    else
        elements.clear();
    table.add(std::string_view(name.constData(), std::size_t(name.size())), elements, std::move(texts));
}
