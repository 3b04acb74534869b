#include "render_drawing.h"

#include "conversion_error.h"
#include "dxf_reader.h"
#include "entity_context.h"
#include "entity_handlers.h"
#include "numbers.h"
#include "recording_canvas.h"

#include <QFileInfo>

#include <cmath>

namespace {
constexpr double Allowance = 80;          // twips added to the extent in each direction
constexpr double PlacementHeight = 8730;  // vertical threshold and offset of the first placement

// For a picture beyond the canvas limit: the largest multiplier that would make one within it, when
// one would. `seed` is the extent before this conversion, which does not scale.
QString multiplierAdvice(const ConversionState &state, QSizeF seed, QSizeF fixed)
{
    double multiplier = 0;
    if (!ParseSettingNumber(state.DxfMultiplier, multiplier))
        return {};
    const double largest = LargestFittingMultiplier(multiplier, {state.MaxX, state.MaxY}, seed, fixed);
    if (!(largest > 0))
        return {};
    return QStringLiteral("try a smaller multiplier: %1 is the largest that fits").arg(RoundDownSignificant(largest, 3));
}

void sizeCanvas(ConversionState &state, const DrawingSettings &settings, Canvas &canvas, Viewport &viewport,
                QSizeF seed)
{
    // The margin is a percentage of the canvas as it stands before this sizing.
    const double w0 = canvas.width();
    const double width = state.MaxX + Allowance + SettingNumber(settings.margin, "margin") * w0 / 100;
    const double h0 = canvas.height();
    const double height = state.MaxY + Allowance + SettingNumber(settings.margin, "margin") * h0 / 100;
    // The advice reads the file's extent against the settings; it is worked out only when needed.
    if (!CanvasSizeFits(float(width), float(height)))
        CheckCanvasSize(float(width), float(height),
                        multiplierAdvice(state, seed, {width - state.MaxX, height - state.MaxY}));
    canvas.setWidth(float(width));
    canvas.setHeight(float(height));

    const float w = canvas.width();
    const float h = canvas.height();
    viewport.setCanvasPointer(w > ViewportWidth || h > ViewportHeight ? Viewport::Pointer::OpenHand
                                                                       : Viewport::Pointer::Default);
    state.CanvasHeight = canvas.height();

    // Each bar ranges over the whole excess of the canvas over the viewport.
    const float excess[2] = {w - ViewportWidth, h - ViewportHeight};
    const Qt::Orientation bars[2] = {Qt::Horizontal, Qt::Vertical};
    for (int i = 0; i < 2; ++i) {
        if (excess[i] > 0) {
            viewport.setScrollEnabled(bars[i], true);
            viewport.setScrollMaximum(bars[i], WholeNumber(excess[i]));
            viewport.setScrollValue(bars[i], 0);
        } else {
            viewport.setScrollMaximum(bars[i], 1);
        }
    }
}

void placeCanvas(const Canvas &canvas, Viewport &viewport)
{
    const float w = canvas.width();
    if (w > ViewportWidth) {
        viewport.setCanvasLeft((w - ViewportWidth) / 2);
        viewport.setScrollValue(Qt::Horizontal, WholeNumber(viewport.canvasLeft()));
    } else {
        viewport.setCanvasLeft(0);
        viewport.setScrollValue(Qt::Horizontal, 0);
    }
    // Taller canvases start part-way down, not centred.
    const float h = canvas.height();
    if (h > PlacementHeight) {
        viewport.setCanvasTop(float((h - PlacementHeight) / 2));
        viewport.setScrollValue(Qt::Vertical, WholeNumber(viewport.canvasTop()));
    } else {
        viewport.setCanvasTop(0);
        viewport.setScrollValue(Qt::Vertical, 0);
    }
}

// One pass over the file: find ENTITIES, then hand each marker to its handler until ENDSEC.
void readPass(ConversionState &state, Canvas &canvas, ConversionProgress *progress)
{
    DxfReader reader(state.DxfFileName, progress);
    try {
        EntityContext ctx(reader, state, canvas);
        while (reader.next() != "ENTITIES") {
        }
        for (;;) {
            const std::string_view value = reader.next();
            if (value == "ENDSEC")
                break;
            if (EntityHandler handler = FindHandler(value))
                handler(ctx);
        }
    } catch (ConversionError &error) {
        // A setting is wrong wherever the file stands when it is first used.
        error.setPlace(state.DxfFileName, error.kind() == ConversionError::Kind::InvalidSetting ? 0 : reader.line());
        throw;
    }
}
} // namespace

void PrepareNewDrawing(ConversionState &state, Canvas &canvas, const QString &path)
{
    canvas.clear();
    canvas.setWidth(ViewportWidth);
    canvas.setHeight(ViewportHeight);
    state.MaxX = canvas.width();
    state.MaxY = canvas.height();
    state.DxfFileName = path;
}

void RenderDrawing(ConversionState &state, const DrawingSettings &settings, Canvas &canvas, Viewport &viewport,
                   ConversionProgress *progress)
{
    if (state.DxfFileName.isEmpty())
        return;
    if (progress) {
        progress->bytesRead = 0;
        progress->bytesTotal = 2 * QFileInfo(state.DxfFileName).size();
    }
    const QSizeF seed(state.MaxX, state.MaxY);
    try {
        state.DxfMultiplier = settings.multiplier;
        const double drawWidth = RoundHalfEven(SettingNumber(settings.drawWidth, "draw width"));
        CheckDrawWidth(drawWidth);
        canvas.setDrawWidth(int(drawWidth));
        canvas.setBackColor(settings.backColor);
        canvas.setForeColor(settings.lineColor);
        for (int pass = 1; pass <= 2; ++pass) {
            state.Pass = pass;
            readPass(state, canvas, progress);
            if (pass == 1)
                sizeCanvas(state, settings, canvas, viewport, seed);
        }
    } catch (ConversionError &error) {
        error.setPlace(state.DxfFileName, 0);
        throw;
    }
    state.DrawingReady = 1;
    placeCanvas(canvas, viewport);
}

QSizeF MeasureDrawing(const QString &path, const QString &multiplier, ConversionProgress *progress)
{
    ConversionState state;
    state.DxfFileName = path;
    state.DxfMultiplier = multiplier;
    state.MaxX = 0;
    state.MaxY = 0;
    state.Pass = 1;
    if (progress) {
        progress->bytesRead = 0;
        progress->bytesTotal = QFileInfo(path).size();
    }
    RecordingCanvas untouched; // the measuring pass draws nothing
    try {
        readPass(state, untouched, progress);
    } catch (ConversionError &error) {
        error.setPlace(path, 0);
        throw;
    }
    return {state.MaxX, state.MaxY};
}
