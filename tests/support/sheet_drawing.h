#pragma once

#include <QByteArray>

// A drawing with two paper-space layouts, as a CAD program writes one: "Sheet A" (the active one, whose
// entities stand in ENTITIES with code 67 = 1) and "Sheet B" (in the block *Paper_Space0), beside Model.
// Layer handles: 0 is 10, WALLS 11, NOPLOT 12 (a layer that never plots).
struct SheetDrawing
{
    QByteArray model;  // model-space entities
    QByteArray sheetA; // Sheet A's entities; each should carry 67 = 1
    QByteArray sheetB; // Sheet B's entities
    QByteArray headerVariables; // more HEADER pairs, after $ACADVER
    QByteArray tables;          // more tables (TABLE ... ENDTAB), before the layers
    QByteArray plotA = PlotSettingsCodes(100, 50); // Sheet A's plot settings codes (empty: none)
    QByteArray plotB = PlotSettingsCodes(100, 50);

    /// The plot settings codes of a sheet of `width` x `height` mm, plotted in millimetres, without margins.
    static QByteArray PlotSettingsCodes(double width, double height, const QByteArray &more = {});
    /// The whole file.
    QByteArray dxf() const;
};

/// A paper-space VIEWPORT (code 67 = 1, id 2, on) at `cx`, `cy` of `width` x `height` paper units, showing
/// the model around `vx`, `vy`, `viewHeight` drawing units high; `more` codes follow.
QByteArray SheetViewport(double cx, double cy, double width, double height, double vx, double vy, double viewHeight,
                         const QByteArray &more = {});
