#pragma once

#include "convert_helper.h"
#include "entity_context.h"
#include "entity_handlers.h"

#include <limits>

// Runs one handler on the lines that follow its type name, as the drawing pass
// would, on a canvas 6525 twips high; `rest` is the value the driver reads next.
struct HandlerRun
{
    ConversionState state;
    RecordingCanvas canvas;
    QString rest;
    qint64 drawnThroughReferences = 0; // what the entity cost the budget of block references

    HandlerRun(EntityHandler handler, const QByteArray &lines, const char *multiplier = "17.8",
               double maxX = -std::numeric_limits<double>::infinity(),
               double maxY = -std::numeric_limits<double>::infinity(), bool insideReference = false)
    {
        TestFolder folder;
        DxfReader reader(folder.write(QStringLiteral("e.dxf"), lines + "0\nEOF\n"));
        state.DxfMultiplier = QString::fromLatin1(multiplier);
        state.Pass = 2;
        state.CanvasHeight = 6525;
        state.MaxX = maxX;
        state.MaxY = maxY;
        DrawingMapping map(state, canvas);
        BlockExpansion expansion;
        if (insideReference)
            expansion.open.push_back("A");
        EntityContext ctx(reader, state, canvas, map, expansion);
        ctx.begin();
        handler(ctx);
        rest = QString::fromUtf8(reader.next());
        drawnThroughReferences = expansion.drawn;
    }
};

constexpr float H = 6525; // the canvas height of a HandlerRun, twips
