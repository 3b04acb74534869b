#include "render_drawing.h"

#include "conversion_error.h"
#include "drawing_definitions.h"
#include "drawing_mapping.h"
#include "dxf_reader.h"
#include "entity_context.h"
#include "entity_handlers.h"
#include "entity_halves.h"
#include "entity_stream.h"
#include "font_library.h"
#include "line_weight.h"
#include "numbers.h"
#include "picture_scale.h"
#include "recording_canvas.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {
constexpr double PlacementHeight = 8730; // vertical threshold and offset of the first placement

void sizeCanvas(ConversionState &state, const DrawingSettings &settings, Canvas &canvas, Viewport &viewport,
                QSizeF seed)
{
    const CanvasPlan plan = PlanCanvas(state.Extent, state.MaxX, state.MaxY, {canvas.width(), canvas.height()},
                                       SettingNumber(settings.margin, "margin"), settings.fit);
    state.ShiftX = plan.shiftX;
    state.ShiftY = plan.shiftY;
    state.MaxX = plan.maxX;
    state.MaxY = plan.maxY;
    // Advice on a picture too large is in the setting the user gave: the multiplier before the plot
    // scale, or the dpi.
    const PictureScale &scale = state.Scale;
    CheckCanvasPlan(plan, settings.fit, seed, state.DxfMultiplier,
                    scale.fromDpi ? MultiplierSetting{"dpi", 25.4 / (scale.unit.millimetres * scale.plotScale)}
                                  : MultiplierSetting{"multiplier", 1 / scale.plotScale},
                    canvas.sizeLimit());
    canvas.setWidth(float(plan.width));
    canvas.setHeight(float(plan.height));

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

// Skips a section that draws nothing here, up to its ENDSEC.
void skipSection(DxfReader &reader)
{
    for (;;) {
        const DxfPair pair = reader.nextPair();
        if (pair.code == 0 && (pair.is("ENDSEC") || pair.is("EOF")))
            return;
    }
}

// One pass over the file: the sections that matter, in file order. The
// measuring pass learns the header, the tables and the blocks; the entities are read in
// both. Reading stops after the entities.
void readPass(ConversionState &state, Canvas &canvas, ConversionProgress *progress)
{
    DxfReader reader(state.DxfFileName, progress);
    try {
        DrawingMapping map(state, canvas);
        BlockExpansion expansion;
        expansion.progress = progress;
        EntityContext ctx(reader, state, canvas, map, expansion);
        const bool measuring = state.Pass == 1;
        for (;;) {
            const DxfPair pair = reader.nextPair();
            if (pair.code != 0)
                continue; // stray pairs between sections
            if (pair.is("EOF"))
                return;
            if (pair.is("SECTION")) {
                const DxfPair name = reader.nextPair();
                if (name.code == 2 && name.is("ENTITIES")) {
                    SkipRecord(reader);
                    ReadEntitySection(ctx, progress);
                    return;
                }
                if (name.code == 2 && measuring) {
                    const bool header = name.is("HEADER");
                    if (ReadDefinitionSection(reader, name.value, state.Definitions)) {
                        if (header) {
                            const DrawingHeader &h = state.Definitions.header;
                            state.TextDecoder = DxfTextDecoder::ForHeader(
                                std::string_view(h.version.constData(), std::size_t(h.version.size())),
                                std::string_view(h.codePage.constData(), std::size_t(h.codePage.size())));
                        }
                        continue;
                    }
                }
                skipSection(reader);
            } else if (FindHandler(pair.value)) {
                // A bare list of entities, without sections.
                reader.unread();
                ReadEntities(ctx);
                return;
            }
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

namespace {
// RenderDrawing at `scale`, resolved from the settings (whose multiplier, dpi, units and plot scale it
// stands for) or chosen to fit.
void renderAt(ConversionState &state, const DrawingSettings &settings, const PictureScale &scale, Canvas &canvas,
              Viewport &viewport, ConversionProgress *progress)
{
    if (progress) {
        progress->bytesRead = 0;
        progress->bytesTotal = 2 * QFileInfo(state.DxfFileName).size();
    }
    const QSizeF seed(state.MaxX, state.MaxY);
    try {
        state.Scale = scale;
        state.DxfMultiplier = scale.multiplier;
        canvas.setResolution(scale.dotsPerMetre());
        const double drawWidth = RoundHalfEven(SettingNumber(settings.drawWidth, "draw width"));
        CheckDrawWidth(drawWidth);
        canvas.setDrawWidth(int(drawWidth));
        canvas.setBackColor(settings.backColor);
        canvas.setForeColor(settings.lineColor);
        state.LineColor = settings.lineColor;
        state.DrawingColors = settings.drawingColors;
        // What the measuring pass learns is learnt anew.
        state.Definitions = DrawingDefinitions();
        state.DrawLinetypes = settings.linetypes;
        state.LineWeightScale = 0;
        state.Definitions.layers.setSwitches(settings.layerSwitches);
        state.TextDecoder = DxfTextDecoder();
        state.Fonts = std::make_shared<FontLibrary>();
        state.Notes.clear();
        state.Extent = DrawingExtent();
        state.SkippedKinds.clear();
        state.ShiftX = state.ShiftY = 0;
        for (int pass = 1; pass <= 2; ++pass) {
            state.Pass = pass;
            readPass(state, canvas, progress);
            if (pass == 1) {
                sizeCanvas(state, settings, canvas, viewport, seed);
                const bool weights = settings.lineWeights == DrawingSettings::LineWeights::On ||
                                     (settings.lineWeights == DrawingSettings::LineWeights::Auto &&
                                      state.Definitions.header.showsLineWeights);
                state.LineWeightScale = weights ? PixelsPerMillimetre(state) / 100 : 0;
            }
        }
    } catch (ConversionError &error) {
        error.setPlace(state.DxfFileName, 0);
        throw;
    }
    state.DrawingReady = 1;
    placeCanvas(canvas, viewport);
}

// The scale that `settings` ask for, for the drawing at `path`: its HEADER is read first, because the
// drawing's unit sets the multiplier that the measuring pass uses.
PictureScale scaleFor(const QString &path, const DrawingSettings &settings, ConversionProgress *progress)
{
    try {
        const PictureScale scale = ResolvePictureScale(settings, ReadHeaderSection(path));
        // A cancel asked while the header was read stops here, before the file is opened again: a pipe
        // would wait for a writer that has gone.
        if (progress && progress->cancelRequested.load())
            throw ConversionError(ConversionError::Kind::Cancelled, QStringLiteral("the conversion was cancelled"));
        return scale;
    } catch (ConversionError &error) {
        error.setPlace(path, 0);
        throw;
    }
}

// MeasureDrawing at `scale`.
DrawingMeasure measureAt(const QString &path, const PictureScale &scale, ConversionProgress *progress)
{
    ConversionState state;
    state.DxfFileName = path;
    state.Scale = scale;
    state.DxfMultiplier = scale.multiplier;
    state.MaxX = state.MaxY = -std::numeric_limits<double>::infinity(); // nothing seeded
    state.Pass = 1;
    if (progress) {
        progress->bytesRead = 0;
        progress->bytesTotal = QFileInfo(path).size();
    }
    RecordingCanvas untouched; // the measuring pass draws nothing
    DrawingMeasure measure;
    try {
        readPass(state, untouched, progress);
        measure.multiplier = DrawingMapping(state, untouched).scale(); // checked even when nothing used it
    } catch (ConversionError &error) {
        error.setPlace(path, 0);
        throw;
    }
    measure.extent = state.Extent;
    measure.maxX = state.MaxX;
    measure.maxY = state.MaxY;
    return measure;
}
} // namespace

void RenderDrawing(ConversionState &state, const DrawingSettings &settings, Canvas &canvas, Viewport &viewport,
                   ConversionProgress *progress)
{
    if (state.DxfFileName.isEmpty())
        return;
    renderAt(state, settings, scaleFor(state.DxfFileName, settings, progress), canvas, viewport, progress);
}

DrawingMeasure MeasureDrawing(const QString &path, const QString &multiplier, ConversionProgress *progress)
{
    DrawingSettings settings;
    settings.multiplier = multiplier;
    return measureAt(path, scaleFor(path, settings, progress), progress);
}

double RenderDrawingWithin(ConversionState &state, const QString &path, DrawingSettings settings, Canvas &canvas,
                           Viewport &viewport, QSize box, bool shrinkOnly, ConversionProgress *progress)
{
    PictureScale scale = scaleFor(path, settings, progress);
    DrawingMeasure measure = measureAt(path, scale, progress);
    double s = 0;
    try {
        const double margin = SettingNumber(settings.margin, "margin");
        // The canvas's own limit: the window's, or what the converter's picture file holds.
        const CanvasLimit limit = canvas.sizeLimit();
        s = MultiplierToFit(measure, margin, settings.fit, box, 0, limit);
        const bool asAsked = shrinkOnly && s >= measure.multiplier;
        if (asAsked)
            s = measure.multiplier;
        // What the drawing reaches grows in proportion to the multiplier only nearly (a dot sits a pixel off
        // its place, lines end on whole twips): each choice is measured again. One whose picture is too
        // large aims lower, by two twips and then twice as far each time; one whose picture could grow by a
        // pixel is tried larger, until a picture has come out too large.
        double fitting = asAsked ? s : 0; // the largest multiplier measured to fit
        for (int tries = 0, lower = 0; !asAsked && s > 0 && tries < 6; ++tries) {
            if (s != measure.multiplier) {
                PictureScale tried = scale;
                tried.multiplier = QString::number(s, 'g', 17);
                measure = measureAt(path, tried, progress);
            }
            const QSizeF picture = PictureAt(measure, margin, settings.fit, s);
            if (!PictureWithin(picture, box, limit)) {
                const double slack = 2 << lower++;
                s = std::min(MultiplierToFit(measure, margin, settings.fit, box, slack, limit), s * (1 - 1e-9));
                continue;
            }
            fitting = std::max(fitting, s);
            if (lower > 0)
                break;
            const double larger = MultiplierToFit(measure, margin, settings.fit, box, 0, limit);
            if (PicturePixels(PictureAt(measure, margin, settings.fit, larger)) == PicturePixels(picture))
                break;
            s = larger;
        }
        s = fitting;
        if (!(s > 0))
            throw ConversionError(ConversionError::Kind::TooLarge, NoMultiplierFits(measure, margin, settings.fit, box, limit));
        if (!asAsked) {
            scale.multiplier = QString::number(s, 'g', 17);
            scale.chosen = true;
        }
    } catch (ConversionError &error) {
        error.setPlace(path, 0);
        throw;
    }
    PrepareNewDrawing(state, canvas, path);
    renderAt(state, settings, scale, canvas, viewport, progress);
    return s;
}
