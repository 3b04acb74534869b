#pragma once

#include <QByteArray>
#include <QHash>

#include <string_view>
#include <vector>

class DxfReader;

// The drawing's linetypes by name, matched without regard to case as CAD programs match them; a linetype
// named twice keeps its last record. Each holds its pattern in drawing units, before any scale: dashes
// (> 0), gaps (< 0) and dots (0), starting with a dash or a dot.
class LinetypeTable
{
public:
    /// The most elements a pattern may have; a record with more draws continuous.
    static constexpr int MaxElements = 256;

    /// Adds or replaces the linetype `name` with the elements of its record (code 49, in order). Elements that
    /// draw no pattern (none, no gap, no dash or dot, a number that is no finite one, more than MaxElements)
    /// make it continuous; leading gaps move to the end, so that the pattern starts with ink.
    void add(std::string_view name, const std::vector<double> &elements);
    /// The pattern of the linetype `name`: nullptr for an unknown name or a continuous linetype.
    const std::vector<double> *find(std::string_view name) const;
    void clear() { m_patterns.clear(); }
    qsizetype size() const { return m_patterns.size(); }

private:
    QHash<QByteArray, std::vector<double>> m_patterns; // by upper-case name; continuous ones are left out
};

/// Reads one LTYPE record, after its type name, up to the next group code 0, into `table`. Fails as the
/// reader does, and with ConversionError(TypeMismatch) where a number belongs and a text stands.
void ReadLinetype(DxfReader &reader, LinetypeTable &table);
