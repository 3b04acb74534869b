#pragma once

#include <QByteArray>
#include <QHash>

#include <cstddef>
#include <string_view>
#include <vector>

class DxfReader;

// A text that a linetype's element carries (code 74 bit 2): drawn where the element ends, each time the pattern
// places it; the element keeps its length. A shape element (bit 4) draws nothing here and keeps its length too.
struct LinetypeText
{
    /// Code 74's bits that this system reads.
    enum Flags { AbsoluteRotation = 1, Text = 2, Shape = 4, Upright = 8 };

    std::size_t element = 0;  // the element it follows, an index into the pattern as find() gives it
    QByteArray text;          // code 9, bytes as in the file
    QByteArray styleHandle;   // code 340: the STYLE record's handle, upper case
    double scale = 1;         // code 46: the height, or the style's fixed height times this
    double rotationDegrees = 0; // code 50: from the line's direction, or from the x axis when absolute
    double x = 0;             // code 44, drawing units: along the line from the element's end
    double y = 0;             // code 45, drawing units: across it, to the left
    int flags = 0;            // code 74
};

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
    /// `texts` name their elements by their place in `elements`; texts of a continuous linetype are dropped.
    void add(std::string_view name, const std::vector<double> &elements, std::vector<LinetypeText> texts = {});
    /// The pattern of the linetype `name`: nullptr for an unknown name or a continuous linetype.
    const std::vector<double> *find(std::string_view name) const;
    /// The texts that the pattern of the linetype `name` carries: nullptr for none, which is the common case
    /// and costs one test of an empty table.
    const std::vector<LinetypeText> *findTexts(std::string_view name) const;
    void clear()
    {
        m_patterns.clear();
        m_texts.clear();
    }
    qsizetype size() const { return m_patterns.size(); }

private:
    QHash<QByteArray, std::vector<double>> m_patterns; // by upper-case name; continuous ones are left out
    QHash<QByteArray, std::vector<LinetypeText>> m_texts; // by upper-case name; only the patterns that carry texts
};

/// Reads one LTYPE record, after its type name, up to the next group code 0, into `table`: its elements and the
/// texts they carry (codes 74, 340, 46, 50, 44, 45, 9 after an element's 49). Fails as the
/// reader does, and with ConversionError(TypeMismatch) where a number belongs and a text stands.
void ReadLinetype(DxfReader &reader, LinetypeTable &table);
