#include "render_drawing.h"

#include "conversion_error.h"
#include "drawing_mapping.h"
#include "dxf_reader.h"
#include "entity_context.h"
#include "entity_handlers.h"
#include "entity_halves.h"
#include "entity_stream.h"
#include "font_library.h"
#include "numbers.h"
#include "recording_canvas.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double Allowance = 80;          // twips added to the extent in each direction
constexpr double PlacementHeight = 8730;  // vertical threshold and offset of the first placement

// For a picture beyond the canvas limit: the largest multiplier that would make one within it, when
// one would. `seed` is the extent before this conversion, which does not scale.
QString multiplierAdvice(const ConversionState &state, QSizeF extent, QSizeF seed, QSizeF fixed, const CanvasLimit &limit)
{
    double multiplier = 0;
    if (!ParseSettingNumber(state.DxfMultiplier, multiplier))
        return {};
    const double largest = LargestFittingMultiplier(multiplier, extent, seed, fixed, limit);
    if (!(largest > 0))
        return {};
    return QStringLiteral("try a smaller multiplier: %1 is the largest that fits").arg(RoundDownSignificant(largest, 3));
}

// The canvas that a conversion makes, in twips, and how far the drawing moves onto it.
struct CanvasPlan
{
    double width = 0, height = 0; // the canvas's size
    double shiftX = 0, shiftY = 0; // added to every x and y (upward) in the drawing pass
    double maxX = 0, maxY = 0;     // MaxX and MaxY after the sizing
};

// The canvas for a drawing that reaches `e`, after the measuring pass left MaxX and MaxY at `maxX` and
// `maxY`, on a canvas of `before` twips (the margin's base, unless fitted), with `margin` per cent.
CanvasPlan planCanvas(const DrawingExtent &e, double maxX, double maxY, QSizeF before, double margin, bool fit)
{
    CanvasPlan plan;
    plan.maxX = maxX;
    plan.maxY = maxY;
    if (fit && !e.empty()) {
        // Just the drawing: its extent, two pixels all round (a dot lands a pixel off its place) and the
        // margin, a share of the extent split between both sides.
        const double spanX = e.maxX - e.minX, spanY = e.maxY - e.minY;
        const double padX = margin * spanX / 200 + 2 * TwipsPerPixel, padY = margin * spanY / 200 + 2 * TwipsPerPixel;
        plan.shiftX = padX - e.minX;
        plan.shiftY = padY - e.minY;
        plan.width = spanX + 2 * padX;
        plan.height = spanY + 2 * padY;
    } else {
        // A drawing that reaches below 0 moves so that its lowest point lands on the picture's first column
        // or its last row. The canvas's bottom edge itself lies just below the last row, so a moved
        // drawing's lowest point stands a pixel above it.
        plan.shiftX = !e.empty() && e.minX < 0 ? -e.minX : 0;
        plan.shiftY = !e.empty() && e.minY < 0 ? TwipsPerPixel - e.minY : 0;
        if (!e.empty()) {
            plan.maxX = std::max(plan.maxX, e.maxX + plan.shiftX);
            plan.maxY = std::max(plan.maxY, e.maxY + plan.shiftY);
        }
        // The margin is a percentage of the canvas as it stands before this sizing.
        plan.width = plan.maxX + Allowance + margin * before.width() / 100;
        plan.height = plan.maxY + Allowance + margin * before.height() / 100;
    }
    return plan;
}

void sizeCanvas(ConversionState &state, const DrawingSettings &settings, Canvas &canvas, Viewport &viewport,
                QSizeF seed)
{
    const CanvasPlan plan = planCanvas(state.Extent, state.MaxX, state.MaxY, {canvas.width(), canvas.height()},
                                       SettingNumber(settings.margin, "margin"), settings.fit);
    state.ShiftX = plan.shiftX;
    state.ShiftY = plan.shiftY;
    state.MaxX = plan.maxX;
    state.MaxY = plan.maxY;
    const CanvasLimit limit = canvas.sizeLimit();
    if (!CanvasSizeFits(float(plan.width), float(plan.height), limit)) {
        // What grows with the multiplier: the drawing (and, fitted, its margin); the rest stays.
        const QSizeF scaled = settings.fit ? QSizeF(plan.width - 4 * TwipsPerPixel, plan.height - 4 * TwipsPerPixel)
                                           : QSizeF(plan.maxX, plan.maxY);
        CheckCanvasSize(float(plan.width), float(plan.height),
                        multiplierAdvice(state, scaled, settings.fit ? QSizeF() : seed,
                                         {plan.width - scaled.width(), plan.height - scaled.height()}, limit),
                        limit);
    }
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

// The picture's size in twips at multiplier `s` as the open command sizes it, for the drawing `m`
// describes: what it reaches taken to grow in proportion to the multiplier.
QSizeF pictureAt(const DrawingMeasure &m, double margin, bool fit, double s)
{
    const double r = s / m.multiplier;
    auto scaled = [r](double twips) { return std::isfinite(twips) ? twips * r : twips; };
    DrawingExtent e = m.extent;
    if (!e.empty())
        e = {scaled(e.minX), scaled(e.minY), scaled(e.maxX), scaled(e.maxY)};
    // The open command seeds MaxX and MaxY with the viewport, and gives the canvas its size.
    const CanvasPlan plan = planCanvas(e, std::max<double>(ViewportWidth, scaled(m.maxX)),
                                       std::max<double>(ViewportHeight, scaled(m.maxY)),
                                       {ViewportWidth, ViewportHeight}, margin, fit);
    return {plan.width, plan.height};
}

// The pixels of a canvas of `twips`.
QSize pixels(QSizeF twips) { return {TwipsToPixels(float(twips.width())), TwipsToPixels(float(twips.height()))}; }

// True when a canvas of `twips` is at most `box` pixels and within `limit`.
bool within(QSizeF twips, QSize box, const CanvasLimit &limit)
{
    if (!std::isfinite(twips.width()) || !std::isfinite(twips.height()))
        return false;
    const QSize size = pixels(twips);
    if (size.width() > box.width() || size.height() > box.height())
        return false;
    try {
        CheckCanvasSize(float(twips.width()), float(twips.height()), QString(), limit);
    } catch (const ConversionError &) {
        return false;
    }
    return true;
}

QByteArray bytes(std::string_view text) { return QByteArray(text.data(), qsizetype(text.size())); }

// HEADER: the variables that the reading of texts needs.
void readHeader(DxfReader &reader, DrawingHeader &header)
{
    QByteArray *wanted = nullptr;
    for (;;) {
        const DxfPair pair = reader.nextPair();
        if (pair.code == 0 && (pair.is("ENDSEC") || pair.is("EOF")))
            return;
        if (pair.code == 9)
            wanted = pair.is("$ACADVER") ? &header.version : pair.is("$DWGCODEPAGE") ? &header.codePage : nullptr;
        else if (wanted) {
            *wanted = bytes(pair.value);
            wanted = nullptr;
        }
    }
}

// One LAYER record, after its type name.
void readLayer(DxfReader &reader, LayerTable &layers)
{
    QByteArray name;
    Layer layer;
    for (DxfPair pair; reader.nextInRecord(pair);) {
        const int code = pair.code;
        if (code == 2)
            name = bytes(pair.value);
        else if (code == 62) {
            const qint32 color = pair.integer();
            layer.off = color < 0;
            layer.color = color < 0 ? -color : color;
        } else if (code == 70)
            layer.frozen = pair.integer() & 1;
        else if (code == 420)
            layer.trueColor = pair.integer() & 0xFFFFFF;
    }
    layers.add(std::string_view(name.constData(), std::size_t(name.size())), layer);
}

// One DIMSTYLE record, after its type name: the arrow size the leaders take, times the style's scale.
void readDimensionStyle(DxfReader &reader, QHash<QByteArray, double> &arrowSizes)
{
    QByteArray name;
    double size = 2.5, scale = 1; // codes 41, 40
    for (DxfPair pair; reader.nextInRecord(pair);) {
        const int code = pair.code;
        if (code == 2)
            name = bytes(pair.value).toUpper();
        else if (code == 41)
            size = pair.number();
        else if (code == 40)
            scale = pair.number();
    }
    arrowSizes.insert(name, size * (scale > 0 ? scale : 1));
}

// One STYLE record, after its type name. A TrueType style may name its family only in its extended
// data (the first 1000 after 1001 ACAD), leaving the font file empty.
void readTextStyle(DxfReader &reader, ConversionState &state)
{
    TextStyle style;
    std::string family;
    QByteArray handle; // code 5, by which other objects name the style
    bool acadData = false;
    for (DxfPair pair; reader.nextInRecord(pair);) {
        const int code = pair.code;
        const std::string_view value = pair.value;
        if (code == 5)
            handle = bytes(value).toUpper();
        else if (code == 1001)
            acadData = value == "ACAD";
        else if (code == 1000 && acadData && family.empty())
            family.assign(value);
        else
            TakeStyleCode(style, code, value);
    }
    if (style.fontFile.empty())
        style.fontFile = family;
    if (style.flags & 1) // a shape file's record, not a style that texts name
        return;
    const QByteArray name = bytes(style.name).toUpper();
    if (!handle.isEmpty())
        state.TextStyleHandles.insert(handle, name);
    state.TextStyles.insert(name, style);
}

// BLOCKS: each definition's name, base point and flags, and its entities as text, read again for each
// reference. Paper-space blocks are left out.
void readBlocks(DxfReader &reader, ConversionState &state)
{
    QFile file(state.DxfFileName);
    SkipRecord(reader);
    for (;;) {
        const std::string_view type = reader.nextLine();
        if (type == "ENDSEC" || type == "EOF")
            return;
        if (type != "BLOCK") {
            SkipRecord(reader);
            continue;
        }
        QByteArray name;
        BlockDefinition block;
        for (DxfPair pair; reader.nextInRecord(pair);) {
            const int code = pair.code;
            if (code == 2)
                name = bytes(pair.value);
            else if (code == 10)
                block.base.setX(pair.number());
            else if (code == 20)
                block.base.setY(pair.number());
            else if (code == 70)
                block.flags = pair.integer();
        }
        const qint64 start = reader.offset();
        block.firstLine = reader.currentLine();
        qint64 end = start;
        for (;;) {
            end = reader.offset();
            const std::string_view entity = reader.nextLine();
            if (entity == "ENDBLK") {
                SkipRecord(reader);
                break;
            }
            if (entity == "ENDSEC" || entity == "EOF") {
                reader.unread(); // a block without its ENDBLK ends with the section
                break;
            }
            SkipRecord(reader);
        }
        if (name.isEmpty() || name.toUpper().startsWith("*PAPER_SPACE"))
            continue;
        if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
            throw ConversionError(ConversionError::Kind::OpenFailed,
                                  QStringLiteral("cannot read the file again: %1").arg(file.errorString()));
        if (!file.seek(start))
            throw ConversionError(ConversionError::Kind::OpenFailed, QStringLiteral("cannot read the file again"));
        block.text = file.read(end - start);
        block.text.append("ENDBLK\n");
        const std::string_view key(name.constData(), std::size_t(name.size()));
        if (!state.Blocks.add(key, std::move(block)))
            throw ConversionError(ConversionError::Kind::TooLarge,
                                  QStringLiteral("the drawing's block definitions take more than %1 MB, more than "
                                                 "can be held")
                                      .arg(BlockTable::MaxBytes / (1024 * 1024)));
    }
}

// TABLES: a record starts at each group code 0; the LAYER, DIMSTYLE and STYLE records are kept.
void readTables(DxfReader &reader, ConversionState &state)
{
    SkipRecord(reader);
    for (;;) {
        const std::string_view type = reader.nextLine();
        if (type == "ENDSEC" || type == "EOF")
            return;
        if (type == "LAYER")
            readLayer(reader, state.Layers);
        else if (type == "DIMSTYLE")
            readDimensionStyle(reader, state.ArrowSizes);
        else if (type == "STYLE")
            readTextStyle(reader, state);
        else
            SkipRecord(reader);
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
                if (name.code == 2 && name.is("HEADER") && measuring) {
                    readHeader(reader, state.Header);
                    const DrawingHeader &h = state.Header;
                    state.TextDecoder = DxfTextDecoder::ForHeader(
                        std::string_view(h.version.constData(), std::size_t(h.version.size())),
                        std::string_view(h.codePage.constData(), std::size_t(h.codePage.size())));
                } else if (name.code == 2 && name.is("TABLES") && measuring)
                    readTables(reader, state);
                else if (name.code == 2 && name.is("BLOCKS") && measuring)
                    readBlocks(reader, state);
                else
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
        state.LineColor = settings.lineColor;
        state.DrawingColors = settings.drawingColors;
        // What the measuring pass learns is learnt anew.
        state.Header = DrawingHeader();
        state.Layers.clear();
        state.Blocks.clear();
        state.ArrowSizes.clear();
        state.TextStyles.clear();
        state.TextStyleHandles.clear();
        state.TextDecoder = DxfTextDecoder();
        state.Fonts = std::make_shared<FontLibrary>();
        state.Notes.clear();
        state.Extent = DrawingExtent();
        state.SkippedKinds.clear();
        state.ShiftX = state.ShiftY = 0;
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

DrawingMeasure MeasureDrawing(const QString &path, const QString &multiplier, ConversionProgress *progress)
{
    ConversionState state;
    state.DxfFileName = path;
    state.DxfMultiplier = multiplier;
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

namespace {
// MultiplierToFit for a picture `slack` twips larger each way than the one the measure predicts.
double largestFitting(const DrawingMeasure &measure, double margin, bool fit, QSize box, double slack,
                      const CanvasLimit &limit)
{
    const double at = measure.multiplier;
    if (!(at > 0) || !std::isfinite(at))
        return 0;
    auto fits = [&](double s) { return within(pictureAt(measure, margin, fit, s) + QSizeF(slack, slack), box, limit); };
    if (measure.extent.empty())
        return fits(at) ? at : 0; // nothing shows: the picture is the same at any multiplier
    if (!fits(0))
        return 0;
    // The picture grows with the multiplier: double it until it no longer fits, then halve the gap.
    double low = 0, high = at;
    for (int doubled = 0; fits(high); ++doubled) {
        if (doubled == 64)
            return at; // the picture does not grow: a single dot
        low = high;
        high *= 2;
    }
    for (int i = 0; i < 100; ++i) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}
} // namespace

double MultiplierToFit(const DrawingMeasure &measure, const DrawingSettings &settings, QSize box,
                       const CanvasLimit &limit)
{
    return largestFitting(measure, SettingNumber(settings.margin, "margin"), settings.fit, box, 0, limit);
}

double RenderDrawingWithin(ConversionState &state, const QString &path, DrawingSettings settings, Canvas &canvas,
                           Viewport &viewport, QSize box, bool shrinkOnly, ConversionProgress *progress)
{
    DrawingMeasure measure = MeasureDrawing(path, settings.multiplier, progress);
    double s = 0;
    try {
        const double margin = SettingNumber(settings.margin, "margin");
        const CanvasLimit limit = canvas.sizeLimit();
        s = MultiplierToFit(measure, settings, box, limit);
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
                measure = MeasureDrawing(path, QString::number(s, 'g', 17), progress);
            const QSizeF picture = pictureAt(measure, margin, settings.fit, s);
            if (!within(picture, box, limit)) {
                const double slack = 2 << lower++;
                s = std::min(largestFitting(measure, margin, settings.fit, box, slack, limit), s * (1 - 1e-9));
                continue;
            }
            fitting = std::max(fitting, s);
            if (lower > 0)
                break;
            const double larger = MultiplierToFit(measure, settings, box, limit);
            if (pixels(pictureAt(measure, margin, settings.fit, larger)) == pixels(picture))
                break;
            s = larger;
        }
        s = fitting;
        if (!(s > 0)) {
            QString cause = QStringLiteral("no multiplier makes the picture %1 x %2 pixels or smaller")
                                .arg(box.width())
                                .arg(box.height());
            const QSizeF least = pictureAt(measure, margin, settings.fit, 0);
            if (!within(least, box, limit))
                cause += QStringLiteral(": it is at least %1 x %2 pixels%3")
                             .arg(pixels(least).width())
                             .arg(pixels(least).height())
                             .arg(settings.fit ? QString() : QStringLiteral(" unless it is fitted to the drawing"));
            throw ConversionError(ConversionError::Kind::TooLarge, cause);
        }
        if (!asAsked)
            settings.multiplier = QString::number(s, 'g', 17);
    } catch (ConversionError &error) {
        error.setPlace(path, 0);
        throw;
    }
    PrepareNewDrawing(state, canvas, path);
    RenderDrawing(state, settings, canvas, viewport, progress);
    return s;
}
