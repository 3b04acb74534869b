#include "entity_context.h"
#include "entity_handlers.h"
#include "numbers.h"

void DoLine(EntityContext &ctx)
{
    DxfValue x1, y1, x2, y2; // codes 10, 20 (start) and 11, 21 (end), drawing units
    for (;;) {
        const int code = ctx.reader.ReadGroupCode();
        if (code == 31 || code == 0)
            break; // the end's z is not used; its value stays for the driver
        switch (code) {
        case 10: x1 = ctx.reader.ReadValue(); break;
        case 20: y1 = ctx.reader.ReadValue(); break;
        case 11: x2 = ctx.reader.ReadValue(); break;
        case 21: y2 = ctx.reader.ReadValue(); break;
        default: ctx.reader.nextLine(); break;
        }
    }
    const double s = ctx.multiplier();
    // Whole twips, rounded after scaling so that fractions of a unit count.
    const qint32 X1 = WholeNumber((x1.number() * s) * 15);
    const qint32 Y1 = WholeNumber((y1.number() * s) * 15);
    const qint32 X2 = WholeNumber((x2.number() * s) * 15);
    const qint32 Y2 = WholeNumber((y2.number() * s) * 15);
    ctx.offerX(X1);
    ctx.offerY(Y1);
    ctx.offerX(X2);
    ctx.offerY(Y2);
    if (ctx.drawing())
        ctx.canvas.drawLine(float(X1), ctx.flipY(Y1), float(X2), ctx.flipY(Y2));
}
