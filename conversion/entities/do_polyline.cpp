#include "circular_arc.h"
#include "entity_context.h"
#include "entity_handlers.h"

namespace {
// A vertex at canvas scale.
struct Vertex
{
    double x = 0;     // code 10, twips
    double y = 0;     // code 20, twips counted upward from the canvas's bottom edge
    double bulge = 0; // code 42: tan(included angle / 4) of the segment to the next vertex; negative clockwise
};

// The segment from `a` to `b`: the arc of a's bulge, or a straight line.
void drawSegment(EntityContext &ctx, const Vertex &a, const Vertex &b)
{
    CircularArc arc;
    if (CircularArc::fromBulge(a.x, a.y, b.x, b.y, a.bulge, arc)) {
        arc.measure(ctx);
        arc.draw(ctx);
    } else if (ctx.drawing()) {
        ctx.canvas.drawLine(float(a.x), ctx.flipY(a.y), float(b.x), ctx.flipY(b.y));
    }
}
} // namespace

void DoPolyline(EntityContext &ctx)
{
    // A vertex is 10, then 20 and perhaps 42, so it is complete only when the
    // next one starts or the entity ends; the segment that leads to it is drawn
    // then. Only three vertices are held, however long the polyline.
    int flags = 0; // code 70; bit 1: closed
    qint64 count = 0;
    Vertex first, previous, current;
    auto complete = [&] {
        ctx.offerX(current.x);
        ctx.offerY(current.y);
        if (count == 1)
            first = current;
        else
            drawSegment(ctx, previous, current);
        previous = current;
    };
    for (;;) {
        const int code = ctx.reader.ReadGroupCode();
        if (code == 0)
            break;
        if (code == 10) {
            if (count > 0)
                complete();
            ++count;
            current = Vertex{(ctx.reader.ReadValue().number() * ctx.multiplier()) * 15};
        } else if (code == 20 && count > 0) {
            current.y = (ctx.reader.ReadValue().number() * ctx.multiplier()) * 15;
        } else if (code == 42 && count > 0) {
            current.bulge = ctx.reader.ReadValue().number();
        } else if (code == 70) {
            flags = ctx.reader.ReadInteger();
        } else {
            ctx.reader.nextLine(); // widths (40, 41), vertex identifiers (91), count, elevation, extrusion
        }
    }
    if (count == 0)
        return;
    complete();
    if (flags & 1)
        drawSegment(ctx, current, first);
}
