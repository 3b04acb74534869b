#include "entity_context.h"
#include "entity_handlers.h"

namespace {
QByteArray handle(const DxfPair &pair) { return QByteArray(pair.value.data(), qsizetype(pair.value.size())).toUpper(); }
} // namespace

void DoViewport(EntityContext &ctx)
{
    LayoutViewport view;
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 10: view.centre.setX(pair.number()); break;
        case 20: view.centre.setY(pair.number()); break;
        case 40: view.width = pair.number(); break;
        case 41: view.height = pair.number(); break;
        case 12: view.viewCentre.setX(pair.number()); break;
        case 22: view.viewCentre.setY(pair.number()); break;
        case 45: view.viewHeight = pair.number(); break;
        case 51: view.twist = pair.number(); break;
        case 16: view.direction[0] = pair.number(); break;
        case 26: view.direction[1] = pair.number(); break;
        case 36: view.direction[2] = pair.number(); break;
        case 68: view.status = pair.integer(); break;
        case 69: view.id = pair.integer(); break;
        case 90: view.flags = pair.integer(); break;
        case 340: view.clipBoundary = handle(pair); break;
        case 331:
        case 341: view.frozenLayers.push_back(handle(pair)); break;
        default: ctx.common(pair); break;
        }
    }
    SheetPass *sheet = ctx.state.Sheet;
    if (!sheet || !sheet->paper) {
        // Model space draws no viewports.
        if (ctx.state.Pass == 1)
            ++ctx.state.SkippedKinds[QByteArrayLiteral("VIEWPORT")];
        return;
    }
    // A sheet's first viewport is its overall one, which an inactive sheet does not number.
    view.sheetItself = view.id == 1 || (view.id <= 0 && sheet->viewportsRead == 0);
    ++sheet->viewportsRead;
    if (view.overall())
        return; // the sheet itself: no frame, no model space of its own
    const QRectF frame = view.frame();
    const bool framed = frame.isValid() && std::isfinite(frame.left()) && std::isfinite(frame.top()) &&
                        std::isfinite(frame.right()) && std::isfinite(frame.bottom());
    const QPointF corners[4] = {frame.topLeft(), frame.topRight(), frame.bottomRight(), frame.bottomLeft()};
    if (!ctx.drawing()) {
        sheet->viewports.push_back(view);
        if (framed) {
            for (const QPointF &corner : corners)
                ctx.map.measurePoint(corner);
        }
        return;
    }
    // The frame plots on its layer, unless that layer is never plotted; one clipped to a boundary has the
    // boundary for its frame.
    const QByteArray &layerName = ctx.effectiveLayer();
    const Layer *layer = ctx.state.Definitions.layers.find(std::string_view(layerName.constData(), std::size_t(layerName.size())));
    if (!framed || view.clipsToBoundary() || (layer && !layer->plots))
        return;
    ctx.map.polyline(corners, 4, true);
}
