#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <string_view>

// One row of the LAYER table: what decides whether its entities show.
struct Layer
{
    bool off = false;    // code 62 negative: switched off
    bool frozen = false; // code 70 bit 1
    int color = 7;       // code 62, its absolute value: the colour number
    qint32 trueColor = -1; // code 420, 0x00RRGGBB; -1 when the layer has none
    QByteArray linetype;   // code 6: the name of its linetype; empty: continuous
    int lineWeight = -3;   // code 370: hundredths of a millimetre; -3 the default
    bool plots = true;     // code 290: 0 for a layer that is shown but never plotted
    bool hidden() const { return off || frozen; }
};

// Layers shown (true) or hidden (false) whatever the drawing says, by name in upper case: the viewer's
// on/off boxes. A layer switched on is neither off nor frozen; one switched off is off.
using LayerSwitches = QHash<QByteArray, bool>;

// One layer as the file writes it: its name as written, and its row.
struct LayerRow
{
    QByteArray name;
    Layer layer;
};

// The drawing's layers by name. Names match without regard to case, as CAD
// programs match them; a layer named twice keeps its last row.
class LayerTable
{
public:
    /// Adds or replaces the layer `name`.
    void add(std::string_view name, const Layer &layer);
    /// Switches layers on or off over what the file says, also layers it does not list; kept by clear().
    void setSwitches(const LayerSwitches &switches);
    /// The layer `name` as it shows, switches applied, or nullptr when the table has none and no
    /// switch names it (such a layer shows).
    const Layer *find(std::string_view name) const;
    /// The layers as the file writes them, in its order, switches aside.
    const QList<LayerRow> &rows() const { return m_rows; }
    /// True when entities on `name` are not shown: the layer is off or frozen.
    bool hides(std::string_view name) const;
    void clear();
    qsizetype size() const { return m_rows.size(); }

private:
    static QByteArray key(std::string_view name);

    void rebuild();

    QHash<QByteArray, Layer> m_layers; // as they show
    QList<LayerRow> m_rows;            // as the file writes them
    LayerSwitches m_switches;
    // The last name looked up and its answer: entities come in runs on one layer.
    mutable QByteArray m_lastName;
    mutable const Layer *m_last = nullptr;
    mutable bool m_haveLast = false;
};
