#include "circular_arc.h"
#include "entity_context.h"
#include "entity_handlers.h"
#include "extrusion.h"
#include "numbers.h"

void DoCircle(EntityContext &ctx)
{
    double x = 0, y = 0;                 // codes 10, 20: centre, drawing units
    double r = 0;                        // code 40: radius, drawing units
    double startAngle = 0, endAngle = 0; // codes 50, 51 (arcs only): degrees, counter-clockwise
    Extrusion extrusion;
    for (;;) {
        const int code = ctx.reader.ReadGroupCode();
        if (code == 0)
            break;
        switch (code) {
        case 10: x = ctx.reader.ReadValue().number(); break;
        case 20: y = ctx.reader.ReadValue().number(); break;
        case 40: r = ctx.reader.ReadValue().number(); break;
        case 50: startAngle = ctx.reader.ReadValue().number(); break;
        case 51: endAngle = ctx.reader.ReadValue().number(); break;
        default:
            if (!extrusion.read(code, ctx.reader))
                ctx.reader.nextLine();
            break;
        }
    }
    const bool wholeCircle = startAngle == 0 && endAngle == 0;
    if (extrusion.mirrors()) {
        // Seen from above, the mirrored arc runs from the image of its end to the image of its start.
        x = -x;
        const double start = 180 - endAngle;
        endAngle = 180 - startAngle;
        startAngle = start;
        if (startAngle < 0)
            startAngle += 360;
        if (endAngle < 0)
            endAngle += 360;
    }
    const double s = ctx.multiplier();
    // Whole twips, rounded after scaling so that fractions of a unit count.
    const qint32 X = WholeNumber((x * s) * 15);
    const qint32 Y = WholeNumber((y * s) * 15);
    const qint32 R = WholeNumber((r * s) * 15);
    if (wholeCircle) {
        ctx.offerX(double(X) + R);
        ctx.offerY(double(Y) + R);
        if (ctx.drawing())
            ctx.canvas.drawCircle(float(X), ctx.flipY(Y), float(R));
        return;
    }
    const CircularArc arc{double(X), double(Y), double(R), startAngle * 6.28318530717958 / 360,
                          endAngle * 6.28318530717958 / 360};
    arc.measure(ctx);
    arc.draw(ctx);
}
