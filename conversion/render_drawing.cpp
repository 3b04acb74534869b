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
#include "clipping_canvas.h"
#include "outline_capture.h"
#include "recording_canvas.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {
constexpr double PlacementHeight = 8730; // vertical threshold and offset of the first placement

void applyPlan(ConversionState &state, const CanvasPlan &plan, Canvas &canvas, Viewport &viewport);
MultiplierSetting adviceSetting(const PictureScale &scale);

void sizeCanvas(ConversionState &state, const DrawingSettings &settings, Canvas &canvas, Viewport &viewport,
                QSizeF seed)
{
    const CanvasPlan plan = PlanCanvas(state.Extent, state.MaxX, state.MaxY, {canvas.width(), canvas.height()},
                                       SettingNumber(settings.margin, "margin"), settings.fit);
    state.ShiftX = plan.shiftX;
    state.ShiftY = plan.shiftY;
    state.MaxX = plan.maxX;
    state.MaxY = plan.maxY;
    CheckCanvasPlan(plan, settings.fit, seed, state.DxfMultiplier, adviceSetting(state.Scale), canvas.sizeLimit());
    applyPlan(state, plan, canvas, viewport);
}

// Advice on a picture too large is in the setting the user gave: the multiplier before the plot scale, or the
// dpi.
MultiplierSetting adviceSetting(const PictureScale &scale)
{
    return scale.fromDpi ? MultiplierSetting{"dpi", 25.4 / (scale.unit.millimetres * scale.plotScale)}
                         : MultiplierSetting{"multiplier", 1 / scale.plotScale};
}

// Gives the canvas the plan's size, and the window's frame its bars.
void applyPlan(ConversionState &state, const CanvasPlan &plan, Canvas &canvas, Viewport &viewport)
{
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

// Reads the section `name` into state.Definitions when it is one that defines (header, tables, blocks,
// objects); the header also sets how texts are decoded. False, with nothing read, for any other section.
bool readDefinitions(DxfReader &reader, const DxfPair &name, ConversionState &state)
{
    const bool header = name.is("HEADER");
    if (!ReadDefinitionSection(reader, name.value, state.Definitions))
        return false;
    if (header) {
        const DrawingHeader &h = state.Definitions.header;
        state.TextDecoder =
            DxfTextDecoder::ForHeader(std::string_view(h.version.constData(), std::size_t(h.version.size())),
                                      std::string_view(h.codePage.constData(), std::size_t(h.codePage.size())));
    }
    return true;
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
                if (name.code == 2 && measuring && readDefinitions(reader, name, state))
                    continue;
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

// The headers, tables, blocks and layouts of the whole file, and from its entities where they start and the
// active sheet's entities, into state.Definitions.
void readLayoutSections(ConversionState &state, ConversionProgress *progress)
{
    DxfReader reader(state.DxfFileName, progress);
    try {
        for (;;) {
            DxfPair pair;
            try {
                pair = reader.nextPair();
            } catch (const ConversionError &error) {
                if (error.kind() == ConversionError::Kind::EndOfFile)
                    return; // between sections, a file may end without its EOF
                throw;
            }
            if (pair.code != 0)
                continue;
            if (pair.is("EOF"))
                return;
            if (!pair.is("SECTION"))
                continue; // a bare list of entities has no layouts
            const DxfPair name = reader.nextPair();
            if (name.code == 2 && name.is("ENTITIES")) {
                SkipRecord(reader);
                ReadPaperSpaceEntities(reader, state.Definitions);
                continue;
            }
            if (name.code == 2 && readDefinitions(reader, name, state))
                continue;
            skipSection(reader);
        }
    } catch (ConversionError &error) {
        error.setPlace(state.DxfFileName, reader.line());
        throw;
    }
}

// readLayoutSections(), and the layouts' names read as texts are, in the drawing's code page.
void readLayoutDefinitions(ConversionState &state, ConversionProgress *progress)
{
    readLayoutSections(state, progress);
    for (Layout &layout : state.Definitions.layouts)
        layout.title = state.TextDecoder.decode(std::string_view(layout.name.constData(), std::size_t(layout.name.size())));
}

// One pass over a sheet's own entities (the text of its block), in the pass state.Pass names.
void readSheet(ConversionState &state, Canvas &canvas, const BlockDefinition *sheet, ConversionProgress *progress)
{
    if (!sheet)
        return;
    if (state.Sheet)
        state.Sheet->viewportsRead = 0;
    DxfReader reader(sheet->text, state.DxfFileName, sheet->firstLine);
    DrawingMapping map(state, canvas);
    BlockExpansion expansion;
    expansion.progress = progress;
    EntityContext ctx(reader, state, canvas, map, expansion);
    ReadEntities(ctx);
}

// Model space once more, through `view` onto the canvas (whose clip is the viewport's).
void readModelThrough(ConversionState &state, Canvas &canvas, const LayoutViewport &view, ConversionProgress *progress)
{
    if (state.Definitions.entitiesOffset < 0)
        return;
    DxfReader reader(state.DxfFileName, progress);
    try {
        reader.seek(state.Definitions.entitiesOffset, state.Definitions.entitiesLine);
        DrawingMapping map(state, canvas);
        map.setBlockTransform(view.modelToPaper());
        BlockExpansion expansion;
        expansion.progress = progress;
        EntityContext ctx(reader, state, canvas, map, expansion);
        ReadEntities(ctx);
    } catch (ConversionError &error) {
        error.setPlace(state.DxfFileName, error.kind() == ConversionError::Kind::InvalidSetting ? 0 : reader.line());
        throw;
    }
}

// The canvas that holds `paper` (paper units) at `scale` pixels per paper unit.
CanvasPlan planPaper(const QRectF &paper, double scale)
{
    CanvasPlan plan;
    const double twips = scale * TwipsPerPixel;
    plan.width = paper.width() * twips;
    plan.height = paper.height() * twips;
    plan.shiftX = -paper.left() * twips;
    plan.shiftY = -paper.top() * twips; // the rectangle's top is its least y, y counted upward
    plan.maxX = plan.width;
    plan.maxY = plan.height;
    return plan;
}

// Where the sheet point p (paper units) lands on the canvas, twips.
QPointF onCanvas(const ConversionState &state, double scale, QPointF p)
{
    const double twips = scale * TwipsPerPixel;
    return {p.x() * twips + state.ShiftX, double(state.CanvasHeight) - (p.y() * twips + state.ShiftY)};
}

// Whether lines are drawn as wide as their line weights: as asked, or as the drawing's $LWDISPLAY says.
bool showsLineWeights(const ConversionState &state, const DrawingSettings &settings)
{
    return settings.lineWeights == DrawingSettings::LineWeights::On ||
           (settings.lineWeights == DrawingSettings::LineWeights::Auto && state.Definitions.header.showsLineWeights);
}

// The most viewports a sheet draws model space through: each reads model space once more.
constexpr int MaxViewports = 64;

QString noLayout(const DrawingDefinitions &definitions, const QString &name)
{
    return QStringLiteral("the drawing has no layout \"%1\"; its layouts are: %2")
        .arg(name, LayoutNames(definitions).join(QStringLiteral(", ")));
}

// The scale of `layout`'s sheet: the multiplier counts pixels per paper unit and a dpi pixels per inch of
// paper, whatever unit model space is drawn in.
PictureScale paperScale(const DrawingSettings &settings, const Layout &layout)
{
    if (!settings.plotScale.trimmed().isEmpty())
        throw ConversionError(ConversionError::Kind::InvalidSetting,
                              QStringLiteral("a plot scale applies to model space; a layout is drawn on its paper, "
                                             "at its viewports' scales"));
    DrawingSettings paper = settings;
    paper.units = QLatin1String(layout.plot.paperUnits == 0 ? "in" : "mm");
    PictureScale scale = ResolvePictureScale(paper, DrawingHeader());
    scale.unitSource = PictureScale::UnitSource::Paper;
    return scale;
}

// The sheet settings.layout names, ready for its passes: the definitions read, and its scale in state.Scale
// and state.DxfMultiplier.
struct SheetStart
{
    const Layout *layout = nullptr;
    const BlockDefinition *block = nullptr; // its own entities; none for a layout that names no block
    QString name;
};

SheetStart startSheet(ConversionState &state, const DrawingSettings &settings, ConversionProgress *progress)
{
    readLayoutDefinitions(state, progress);
    const DrawingDefinitions &definitions = state.Definitions;
    SheetStart start;
    start.layout = FindLayout(definitions, settings.layout);
    if (!start.layout)
        throw ConversionError(ConversionError::Kind::InvalidSetting, noLayout(definitions, settings.layout));
    const Layout &layout = *start.layout;
    start.name = LayoutTitle(layout);
    state.Scale = paperScale(settings, layout);
    state.DxfMultiplier = state.Scale.multiplier;
    // A sheet plotted at 1:2 draws its paper-space units at half the pixels of the paper's.
    if (const double print = layout.plot.printScale; print != 1) {
        double perPaperUnit = 0;
        if (ParseSettingNumber(state.Scale.multiplier, perPaperUnit))
            state.DxfMultiplier = QString::number(perPaperUnit * print, 'g', 17);
    }
    const QByteArray blockName = definitions.blockRecords.value(layout.blockRecord);
    start.block = blockName.isEmpty() ? nullptr
                                      : definitions.blocks.find(std::string_view(blockName.constData(), std::size_t(blockName.size())));
    if (!start.block)
        state.Notes.append(QStringLiteral("layout \"%1\" names no paper-space block; its sheet is empty").arg(start.name));
    return start;
}

// Marks state as within a sheet's passes while it lives.
class SheetPasses
{
public:
    explicit SheetPasses(ConversionState &state) : m_state(state) { m_state.Sheet = &sheet; }
    ~SheetPasses() { m_state.Sheet = nullptr; }
    SheetPasses(const SheetPasses &) = delete;
    SheetPasses &operator=(const SheetPasses &) = delete;

    SheetPass sheet;

private:
    ConversionState &m_state;
};

// A state for a measuring pass over the drawing at `path`: nothing seeded, the progress counting one reading.
ConversionState measuringState(const QString &path, ConversionProgress *progress)
{
    ConversionState state;
    state.DxfFileName = path;
    state.MaxX = state.MaxY = -std::numeric_limits<double>::infinity();
    if (progress) {
        progress->bytesRead = 0;
        progress->bytesTotal = QFileInfo(path).size();
    }
    return state;
}

// `measure` with what the measuring pass in `state` found the drawing reaches.
DrawingMeasure measured(const ConversionState &state, DrawingMeasure measure)
{
    measure.extent = state.Extent;
    measure.maxX = state.MaxX;
    measure.maxY = state.MaxY;
    return measure;
}

// What the sheet settings.layout names reaches at the settings' scale, measured without drawing: its own
// entities, and its paper unless fitted. The multiplier is the one asked for, pixels per paper unit.
DrawingMeasure measureSheet(const QString &path, const DrawingSettings &settings, ConversionProgress *progress)
{
    ConversionState state = measuringState(path, progress);
    RecordingCanvas untouched; // the measuring pass draws nothing
    DrawingMeasure measure;
    measure.sheet = true;
    state.Definitions.layers.setSwitches(settings.layerSwitches);
    try {
        const SheetStart start = startSheet(state, settings, progress);
        SheetPasses passes(state);
        state.Pass = 1;
        readSheet(state, untouched, start.block, progress);
        const double scale = DrawingMapping(state, untouched).scale(); // checked even when nothing used it
        ParseSettingNumber(state.Scale.multiplier, measure.multiplier); // a number: the mapping's scale is made of it
        if (const QRectF paper = PaperRect(*start.layout); !paper.isEmpty() && !settings.fit) {
            const CanvasPlan plan = planPaper(paper, scale); // as the drawing sizes it, to the last bit
            measure.paper = QSizeF(plan.width, plan.height);
        }
    } catch (ConversionError &error) {
        error.setPlace(path, 0);
        throw;
    }
    return measured(state, measure);
}

// The sheet settings.layout names, drawn as it is plotted: the measuring pass over its own entities (which
// gathers its viewports), the canvas planned on its paper, then the drawing pass over them, and model space
// through each viewport that shows it.
void renderLayout(ConversionState &state, const DrawingSettings &settings, Canvas &canvas, Viewport &viewport,
                  QSizeF seed, ConversionProgress *progress)
{
    const SheetStart start = startSheet(state, settings, progress);
    const DrawingDefinitions &definitions = state.Definitions;
    const QString &layoutName = start.name;
    const BlockDefinition *sheetBlock = start.block;
    canvas.setResolution(state.Scale.dotsPerMetre());
    state.LineWeightScale = showsLineWeights(state, settings) ? PixelsPerMillimetre(state) / 100 : 0;

    SheetPasses passes(state);
    SheetPass &sheet = passes.sheet;
    state.Pass = 1;
    readSheet(state, canvas, sheetBlock, progress);
    const double scale = DrawingMapping(state, canvas).scale();
    const QRectF paper = PaperRect(*start.layout);
    if (paper.isEmpty() && !settings.fit)
        state.Notes.append(QStringLiteral("layout \"%1\" has no plot settings; the picture holds what is drawn").arg(layoutName));
    if (paper.isEmpty() || settings.fit) {
        DrawingSettings fitted = settings;
        fitted.fit = true;
        sizeCanvas(state, fitted, canvas, viewport, seed);
    } else {
        const CanvasPlan plan = planPaper(paper, scale);
        // The whole paper grows with the multiplier (pixels per paper unit, before the print scale).
        CheckCanvasPlan(plan, false, QSizeF(TwipsPerPixel, TwipsPerPixel), state.Scale.multiplier, adviceSetting(state.Scale),
                        canvas.sizeLimit());
        state.ShiftX = plan.shiftX;
        state.ShiftY = plan.shiftY;
        state.MaxX = plan.maxX;
        state.MaxY = plan.maxY;
        applyPlan(state, plan, canvas, viewport);
    }

    // The sheet's own entities, keeping the outlines that viewports are clipped to.
    state.Pass = 2;
    QSet<QByteArray> boundaries;
    for (const LayoutViewport &view : sheet.viewports) {
        if (view.clipsToBoundary())
            boundaries.insert(view.clipBoundary);
    }
    OutlineCapture capture(canvas, boundaries);
    sheet.capture = &capture;
    readSheet(state, capture, sheetBlock, progress);
    sheet.capture = nullptr;

    // Model space through each viewport that shows it: the file is read once more for each.
    sheet.paper = false;
    if (progress) {
        const qint64 shown = std::count_if(sheet.viewports.begin(), sheet.viewports.end(),
                                           [](const LayoutViewport &view) { return !*view.hiddenBecause(); });
        progress->bytesTotal = QFileInfo(state.DxfFileName).size() * (1 + std::min<qint64>(shown, MaxViewports));
    }
    int drawn = 0;
    for (const LayoutViewport &view : sheet.viewports) {
        if (const char *why = view.hiddenBecause(); *why) {
            const QString note = QStringLiteral("a viewport at %1, %2 is %3; its model space is not drawn")
                                     .arg(view.centre.x()).arg(view.centre.y()).arg(QLatin1String(why));
            if (!state.Notes.contains(note))
                state.Notes.append(note);
            continue;
        }
        if (drawn == MaxViewports) {
            state.Notes.append(QStringLiteral("the layout has more than %1 viewports that show model space; the "
                                              "rest are not drawn").arg(MaxViewports));
            break;
        }
        ++drawn;
        // Patterns keep their paper length whatever the viewport's scale, unless the drawing says otherwise.
        sheet.patternScale = definitions.header.paperLinetypeScale ? 1 / view.scale() : 1;
        sheet.frozenLayers.clear();
        for (const QByteArray &handle : view.frozenLayers) {
            const auto name = definitions.layerHandles.constFind(handle);
            if (name != definitions.layerHandles.constEnd())
                sheet.frozenLayers.insert(name->toUpper());
        }
        QPainterPath outline;
        if (view.clipsToBoundary()) {
            outline = capture.outline(view.clipBoundary);
            if (outline.isEmpty())
                state.Notes.append(QStringLiteral("a viewport's clip boundary %1 names nothing drawn; it is clipped "
                                                  "to its frame").arg(QString::fromUtf8(view.clipBoundary)));
        }
        const QRectF frame = view.frame();
        if (outline.isEmpty()) {
            ClippingCanvas clipped(canvas, QRectF(onCanvas(state, scale, frame.topLeft()),
                                                  onCanvas(state, scale, frame.bottomRight())).normalized());
            readModelThrough(state, clipped, view, progress);
        } else {
            ClippingCanvas clipped(canvas, outline);
            readModelThrough(state, clipped, view, progress);
        }
    }
    sheet.frozenLayers.clear();
}

bool drawsModel(const DrawingSettings &settings)
{
    return settings.layout.isEmpty() || settings.layout.compare(QLatin1String("Model"), Qt::CaseInsensitive) == 0;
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
        if (!drawsModel(settings)) {
            renderLayout(state, settings, canvas, viewport, seed, progress);
        } else {
            for (int pass = 1; pass <= 2; ++pass) {
                state.Pass = pass;
                readPass(state, canvas, progress);
                if (pass == 1) {
                    sizeCanvas(state, settings, canvas, viewport, seed);
                    state.LineWeightScale = showsLineWeights(state, settings) ? PixelsPerMillimetre(state) / 100 : 0;
                }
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
    ConversionState state = measuringState(path, progress);
    state.Scale = scale;
    state.DxfMultiplier = scale.multiplier;
    state.Pass = 1;
    RecordingCanvas untouched; // the measuring pass draws nothing
    DrawingMeasure measure;
    try {
        readPass(state, untouched, progress);
        measure.multiplier = DrawingMapping(state, untouched).scale(); // checked even when nothing used it
    } catch (ConversionError &error) {
        error.setPlace(path, 0);
        throw;
    }
    return measured(state, measure);
}
} // namespace

void RenderDrawing(ConversionState &state, const DrawingSettings &settings, Canvas &canvas, Viewport &viewport,
                   ConversionProgress *progress)
{
    if (state.DxfFileName.isEmpty())
        return;
    renderAt(state, settings, scaleFor(state.DxfFileName, settings, progress), canvas, viewport, progress);
}

QStringList ListLayouts(const QString &path, ConversionProgress *progress)
{
    ConversionState state = measuringState(path, progress);
    try {
        readLayoutDefinitions(state, progress);
    } catch (ConversionError &error) {
        error.setPlace(path, 0);
        throw;
    }
    return LayoutNames(state.Definitions);
}

DrawingMeasure MeasureDrawing(const QString &path, const QString &multiplier, ConversionProgress *progress)
{
    DrawingSettings settings;
    settings.multiplier = multiplier;
    return MeasureDrawing(path, settings, progress);
}

DrawingMeasure MeasureDrawing(const QString &path, const DrawingSettings &settings, ConversionProgress *progress)
{
    if (!drawsModel(settings))
        return measureSheet(path, settings, progress);
    return measureAt(path, scaleFor(path, settings, progress), progress);
}

double RenderDrawingWithin(ConversionState &state, const QString &path, DrawingSettings settings, Canvas &canvas,
                           Viewport &viewport, QSize box, bool shrinkOnly, ConversionProgress *progress)
{
    // A sheet's multiplier counts pixels per paper unit: it is measured, and drawn, at the multiplier setting.
    const bool sheet = !drawsModel(settings);
    PictureScale scale = sheet ? PictureScale() : scaleFor(path, settings, progress);
    auto measureAtMultiplier = [&](double multiplier) {
        if (sheet) {
            DrawingSettings tried = settings;
            tried.multiplier = QString::number(multiplier, 'g', 17);
            tried.dpi.clear();
            return measureSheet(path, tried, progress);
        }
        PictureScale tried = scale;
        tried.multiplier = QString::number(multiplier, 'g', 17);
        return measureAt(path, tried, progress);
    };
    DrawingMeasure measure = sheet ? measureSheet(path, settings, progress) : measureAt(path, scale, progress);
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
            if (s != measure.multiplier)
                measure = measureAtMultiplier(s);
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
            settings.multiplier = scale.multiplier;
            settings.dpi.clear();
        }
    } catch (ConversionError &error) {
        error.setPlace(path, 0);
        throw;
    }
    PrepareNewDrawing(state, canvas, path);
    renderAt(state, settings, scale, canvas, viewport, progress);
    if (sheet)
        state.Scale.chosen = scale.chosen;
    return s;
}
