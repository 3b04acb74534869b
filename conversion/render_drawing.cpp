#include "render_drawing.h"

#include "conversion_error.h"
#include "drawing_mapping.h"
#include "dxf_reader.h"
#include "entity_context.h"
#include "entity_handlers.h"
#include "entity_stream.h"
#include "font_library.h"
#include "numbers.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {
constexpr double Allowance = 80;          // twips added to the extent in each direction
constexpr double PlacementHeight = 8730;  // vertical threshold and offset of the first placement

void sizeCanvas(ConversionState &state, const DrawingSettings &settings, Canvas &canvas, Viewport &viewport)
{
    const double margin = SettingNumber(settings.margin, "margin");
    const DrawingExtent &e = state.Extent;
    double width = 0, height = 0;
    if (settings.fit && !e.empty()) {
        // Just the drawing: its extent, two pixels all round (a dot lands a pixel off its place) and the
        // margin, a share of the extent split between both sides.
        const double spanX = e.maxX - e.minX, spanY = e.maxY - e.minY;
        const double padX = margin * spanX / 200 + 2 * TwipsPerPixel, padY = margin * spanY / 200 + 2 * TwipsPerPixel;
        state.ShiftX = padX - e.minX;
        state.ShiftY = padY - e.minY;
        width = spanX + 2 * padX;
        height = spanY + 2 * padY;
    } else {
        // A drawing that reaches below 0 moves so that its lowest point lands on 0.
        state.ShiftX = !e.empty() && e.minX < 0 ? -e.minX : 0;
        state.ShiftY = !e.empty() && e.minY < 0 ? -e.minY : 0;
        if (!e.empty()) {
            state.MaxX = std::max(state.MaxX, e.maxX + state.ShiftX);
            state.MaxY = std::max(state.MaxY, e.maxY + state.ShiftY);
        }
        // The margin is a percentage of the canvas as it stands before this sizing.
        width = state.MaxX + Allowance + margin * canvas.width() / 100;
        height = state.MaxY + Allowance + margin * canvas.height() / 100;
    }
    CheckCanvasSize(float(width), float(height));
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
    for (;;) {
        const int code = reader.ReadGroupCode();
        if (code == 0)
            break;
        const std::string_view value = reader.nextLine();
        const DxfPair pair{code, value, reader.line()};
        if (code == 2)
            name = bytes(value);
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
    for (;;) {
        const int code = reader.ReadGroupCode();
        if (code == 0)
            break;
        const DxfPair pair{code, reader.nextLine(), reader.line()};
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
void readTextStyle(DxfReader &reader, QHash<QByteArray, TextStyle> &styles)
{
    TextStyle style;
    std::string family;
    bool acadData = false;
    for (;;) {
        const int code = reader.ReadGroupCode();
        if (code == 0)
            break;
        const std::string_view value = reader.nextLine();
        if (code == 1001)
            acadData = value == "ACAD";
        else if (code == 1000 && acadData && family.empty())
            family.assign(value);
        else
            TakeStyleCode(style, code, value);
    }
    if (style.fontFile.empty())
        style.fontFile = family;
    if (!(style.flags & 1)) // a shape file's record, not a style that texts name
        styles.insert(bytes(style.name).toUpper(), style);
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
        for (;;) {
            const int code = reader.ReadGroupCode();
            if (code == 0)
                break;
            const DxfPair pair{code, reader.nextLine(), reader.line()};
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
            readTextStyle(reader, state.TextStyles);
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
                    ReadEntities(ctx);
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
        error.setPlace(state.DxfFileName, reader.line());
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
    try {
        state.DxfMultiplier = settings.multiplier;
        const double drawWidth = RoundHalfEven(SettingNumber(settings.drawWidth, "draw width"));
        CheckDrawWidth(drawWidth);
        canvas.setDrawWidth(int(drawWidth));
        canvas.setBackColor(settings.backColor);
        canvas.setForeColor(settings.lineColor);
        // What the measuring pass learns is learnt anew.
        state.Header = DrawingHeader();
        state.Layers.clear();
        state.Blocks.clear();
        state.ArrowSizes.clear();
        state.TextStyles.clear();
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
                sizeCanvas(state, settings, canvas, viewport);
        }
    } catch (ConversionError &error) {
        error.setPlace(state.DxfFileName, 0);
        throw;
    }
    state.DrawingReady = 1;
    placeCanvas(canvas, viewport);
}
