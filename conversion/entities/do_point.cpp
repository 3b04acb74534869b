#include "entity_context.h"
#include "entity_handlers.h"

void DoPoint(EntityContext &ctx)
{
    DxfValue x, y; // codes 10, 20, drawing units
    for (;;) {
        const int code = ctx.reader.ReadGroupCode();
        if (code == 30 || code == 0)
            break; // z is not used; its value stays for the driver
        if (code == 10)
            x = ctx.reader.ReadValue();
        else if (code == 20)
            y = ctx.reader.ReadValue();
        else
            ctx.reader.nextLine();
    }
    const double s = ctx.multiplier();
    // One pixel left of and below the general mapping.
    const double px = (x.number() * s - 1) * 15;
    const double py = (y.number() * s - 1) * 15;
    ctx.offerX(px);
    ctx.offerY(py);
    if (ctx.drawing())
        ctx.canvas.plotPoint(float(px), ctx.flipY(py));
}
