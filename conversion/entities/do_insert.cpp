#include "block_reference.h"
#include "entity_context.h"
#include "entity_handlers.h"
#include "entity_stream.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Reads the ATTRIB entities that follow a reference, up to SEQEND; each is drawn as its kind's handler draws it.
// By block, an attribute takes the reference's `color`. The entities after them take what they took before.
void readAttributes(EntityContext &ctx, const QByteArray &layer, Rgb color)
{
    const QByteArray outerLayer = ctx.inheritedLayer;
    const Rgb outerColor = ctx.inheritedColor;
    const auto restore = [&] {
        ctx.inheritedLayer = outerLayer;
        ctx.inheritedColor = outerColor;
    };
    for (;;) {
        const std::string_view type = ctx.reader.nextLine();
        if (type == "ATTRIB") {
            ctx.inheritedColor = color;
            ctx.begin();
            if (EntityHandler handler = FindHandler(type)) {
                ctx.inheritedLayer = layer; // never layer 0's stand-in: an attribute has a layer of its own
                handler(ctx);
            } else {
                SkipRecord(ctx.reader);
            }
        } else if (type == "SEQEND") {
            SkipRecord(ctx.reader);
            restore();
            return;
        } else {
            ctx.reader.unread(); // the attributes end without their SEQEND
            restore();
            return;
        }
    }
}
} // namespace

void DoInsert(EntityContext &ctx)
{
    QByteArray name;             // code 2
    double x = 0, y = 0;         // codes 10, 20: insertion point, drawing units in the reference's plane
    double sx = 1, sy = 1;       // codes 41, 42: scale factors; negative mirrors
    double rotation = 0;         // code 50: degrees, counter-clockwise
    qint64 columns = 1, rows = 1; // codes 70, 71: an array's counts
    double columnSpacing = 0, rowSpacing = 0; // codes 44, 45: drawing units
    bool attributes = false;     // code 66 = 1: ATTRIB entities follow
    for (DxfPair pair; ctx.next(pair);) {
        switch (pair.code) {
        case 2: name = QByteArray(pair.value.data(), qsizetype(pair.value.size())); break;
        case 10: x = pair.number(); break;
        case 20: y = pair.number(); break;
        case 41: sx = pair.number(); break;
        case 42: sy = pair.number(); break;
        case 50: rotation = pair.number(); break;
        case 70: columns = pair.integer(); break;
        case 71: rows = pair.integer(); break;
        case 44: columnSpacing = pair.number(); break;
        case 45: rowSpacing = pair.number(); break;
        case 66: attributes = pair.integer() == 1; break;
        default: ctx.common(pair); break;
        }
    }
    const QByteArray layer = ctx.effectiveLayer();
    // A reference on a frozen layer hides all it holds; on a layer that is only off, just what takes its layer.
    const bool shown = !ctx.properties.invisible && !ctx.otherSpace() && !ctx.layerFrozen(layer);
    if (shown && !name.isEmpty()) {
        const QTransform plane = ctx.properties.extrusion.toPlanView();
        QTransform turn;
        turn.rotate(rotation);
        // Copies at no spacing fall on one another: one draws them all.
        columns = columnSpacing == 0 ? 1 : std::max<qint64>(columns, 1);
        rows = rowSpacing == 0 ? 1 : std::max<qint64>(rows, 1);
        // The copies are the first one moved along the rows and columns, so their extent is that of the
        // four corner copies: measuring needs no more. In drawing, an array denser than the picture can show
        // is drawn every so many copies, the fewest that lie half a pixel apart: every pixel along a row or
        // column is still reached by a copy less than a pixel away. The last row and column always are.
        const auto stride = [&](qint64 count, double dx, double dy) -> qint64 {
            if (count <= 2)
                return 1;
            if (!ctx.drawing())
                return count - 1;
            double perUnit = std::numeric_limits<double>::quiet_NaN();
            try {
                perUnit = ctx.map.scale();
            } catch (const ConversionError &) {
                // A multiplier that is no number fails where geometry first needs it, as it always has.
            }
            const QTransform linear = turn * plane * ctx.map.blockTransform();
            const QPointF along = linear.map(QPointF(dx, dy)) - linear.map(QPointF());
            const double step = std::max(std::abs(along.x()), std::abs(along.y())) * perUnit; // pixels
            constexpr double Unseen = 0.5; // pixels
            if (!(step < Unseen)) // also a step that is no number
                return 1;
            if (!(step > 0))
                return count - 1;
            return qint64(std::min(std::ceil(Unseen / step), double(count - 1)));
        };
        const auto next = [](qint64 i, qint64 by, qint64 count) { return i < count - 1 ? std::min(i + by, count - 1) : count; };
        const qint64 rowStride = stride(rows, 0, rowSpacing), columnStride = stride(columns, columnSpacing, 0);
        // A copy that draws nothing (a missing or recursive block, the budget spent) says so for all.
        bool drawn = true;
        for (qint64 r = 0; r < rows && drawn; r = next(r, rowStride, rows)) {
            for (qint64 c = 0; c < columns && drawn; c = next(c, columnStride, columns)) {
                const QTransform placement = QTransform::fromScale(sx, sy) *
                                             QTransform::fromTranslate(double(c) * columnSpacing, double(r) * rowSpacing) *
                                             turn * QTransform::fromTranslate(x, y) * plane;
                drawn = DrawBlock(ctx, name, placement);
            }
        }
    }
    if (attributes)
        readAttributes(ctx, layer, ctx.state.DrawingColors ? ctx.color() : ctx.inheritedColor);
}

void DoDimension(EntityContext &ctx)
{
    QByteArray name; // code 2: the anonymous block that draws it
    for (DxfPair pair; ctx.next(pair);) {
        if (pair.code == 2)
            name = QByteArray(pair.value.data(), qsizetype(pair.value.size()));
        else
            ctx.common(pair);
    }
    if (!ctx.map.visible())
        return;
    if (name.isEmpty() || !ctx.state.Definitions.blocks.find(std::string_view(name.constData(), std::size_t(name.size())))) {
        ctx.note(QStringLiteral("a dimension without its block is left out"));
        return;
    }
    // The dimension's block holds its lines, arrows and text where they stand, in the dimension's plane.
    DrawBlock(ctx, name, ctx.properties.extrusion.toPlanView());
}

void DoTable(EntityContext &ctx)
{
    // The table's lines and cell texts stand in an anonymous block that it references as an INSERT does;
    // the table's own codes, which follow, repeat numbers with other meanings.
    QByteArray name;     // code 2
    double x = 0, y = 0; // codes 10, 20: insertion point, drawing units in the table's plane
    bool own = false;    // after the table's subclass marker
    for (DxfPair pair; ctx.next(pair);) {
        if (pair.code == 100)
            own = own || pair.value == "AcDbTable";
        if (own)
            continue;
        switch (pair.code) {
        case 2: name = QByteArray(pair.value.data(), qsizetype(pair.value.size())); break;
        case 10: x = pair.number(); break;
        case 20: y = pair.number(); break;
        default: ctx.common(pair); break;
        }
    }
    if (!ctx.map.visible() || name.isEmpty())
        return;
    ++ctx.expansion.tables;
    try {
        DrawBlock(ctx, name, QTransform::fromTranslate(x, y) * ctx.properties.extrusion.toPlanView());
    } catch (...) {
        --ctx.expansion.tables;
        throw;
    }
    --ctx.expansion.tables;
}
