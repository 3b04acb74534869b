#pragma once

#include <QByteArray>
#include <QHash>
#include <QtGlobal>

#include <string_view>

// One row of the LAYER table: what decides whether its entities show.
struct Layer
{
    bool off = false;    // code 62 negative: switched off
    bool frozen = false; // code 70 bit 1
    int color = 7;       // code 62, its absolute value: the colour number
    qint32 trueColor = -1; // code 420, 0x00RRGGBB; -1 when the layer has none
    bool plots = true;     // code 290: 0 for a layer that is shown but never plotted
    bool hidden() const { return off || frozen; }
};

// The drawing's layers by name. Names match without regard to case, as CAD
// programs match them; a layer named twice keeps its last row.
class LayerTable
{
public:
    /// Adds or replaces the layer `name`.
    void add(std::string_view name, const Layer &layer);
    /// The layer `name`, or nullptr when the table has none (such a layer shows).
    const Layer *find(std::string_view name) const;
    /// True when entities on `name` are not shown: the layer is off or frozen.
    bool hides(std::string_view name) const;
    void clear();
    qsizetype size() const { return m_layers.size(); }

private:
    static QByteArray key(std::string_view name);

    QHash<QByteArray, Layer> m_layers;
    // The last name looked up and its answer: entities come in runs on one layer.
    mutable QByteArray m_lastName;
    mutable const Layer *m_last = nullptr;
    mutable bool m_haveLast = false;
};
