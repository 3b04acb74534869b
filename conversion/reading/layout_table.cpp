#include "layout_table.h"

#include "dxf_reader.h"

#include <cmath>

namespace {
constexpr double MillimetresPerInch = 25.4;
}

Layout ReadLayout(DxfReader &reader)
{
    Layout layout;
    double numerator = 1, denominator = 1, standard = 0;
    int flags = 0;
    bool own = false; // after the AcDbLayout marker: codes 1 and 330 mean the layout's name and block
    for (DxfPair pair; reader.nextInRecord(pair);) {
        const int code = pair.code;
        if (code == 100) {
            own = pair.is("AcDbLayout");
            continue;
        }
        if (own) {
            if (code == 1)
                layout.name = QByteArray(pair.value.data(), qsizetype(pair.value.size()));
            else if (code == 71)
                layout.tabOrder = pair.integer();
            else if (code == 330)
                layout.blockRecord = QByteArray(pair.value.data(), qsizetype(pair.value.size())).toUpper();
            continue;
        }
        PlotSettings &plot = layout.plot;
        switch (code) {
        case 40: case 41: case 42: case 43: plot.margins[code - 40] = pair.number(); break;
        case 44: plot.paperWidth = pair.number(); break;
        case 45: plot.paperHeight = pair.number(); break;
        case 46: plot.originX = pair.number(); break;
        case 47: plot.originY = pair.number(); break;
        case 72: plot.paperUnits = pair.integer(); break;
        case 73: plot.rotation = pair.integer() & 3; break;
        case 70: flags = pair.integer(); break;
        case 142: numerator = pair.number(); break;
        case 143: denominator = pair.number(); break;
        case 147: standard = pair.number(); break;
        default: break;
        }
    }
    constexpr int UsesStandardScale = 16;
    const double custom = numerator / denominator;
    const double scale = (flags & UsesStandardScale) && standard > 0 ? standard : custom;
    if (scale > 0 && std::isfinite(scale))
        layout.plot.printScale = scale;
    const PlotSettings &plot = layout.plot;
    layout.hasPlotSettings = plot.paperWidth > 0 && plot.paperHeight > 0 && std::isfinite(plot.paperWidth) &&
                             std::isfinite(plot.paperHeight);
    return layout;
}

QRectF PaperRect(const Layout &layout)
{
    if (!layout.hasPlotSettings)
        return {};
    const PlotSettings &plot = layout.plot;
    // Paper-space units per millimetre: a sheet plotted in inches is drawn in inches, and at 1:2 twice as large.
    const double unit = (plot.paperUnits == 0 ? 1 / MillimetresPerInch : 1) / plot.printScale;
    const bool turned = plot.rotation == 1 || plot.rotation == 3;
    const double width = (turned ? plot.paperHeight : plot.paperWidth) * unit;
    const double height = (turned ? plot.paperWidth : plot.paperHeight) * unit;
    // Turned, the sheet's left and bottom edges are other edges of the paper: a quarter turn
    // counter-clockwise brings the paper's bottom margin to the sheet's left.
    const double left = plot.margins[plot.rotation % 4], bottom = plot.margins[(plot.rotation + 1) % 4];
    const double x = -(left + plot.originX) * unit, y = -(bottom + plot.originY) * unit;
    const QRectF paper(x, y, width, height);
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) ? paper : QRectF();
}

QString LayoutTitle(const Layout &layout) { return layout.title.isEmpty() ? QString::fromUtf8(layout.name) : layout.title; }

bool IsModelLayout(const Layout &layout) { return layout.name.compare("Model", Qt::CaseInsensitive) == 0; }
