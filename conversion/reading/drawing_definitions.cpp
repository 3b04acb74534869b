#include "drawing_definitions.h"

#include "conversion_error.h"
#include "dxf_reader.h"
#include "numbers.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {
QByteArray bytes(std::string_view text) { return QByteArray(text.data(), qsizetype(text.size())); }

// A header variable's whole number; none for a text or a number beyond the int range, which leave
// the variable as if the file did not give it.
std::optional<int> headerInteger(const DxfPair &pair)
{
    double value = 0;
    if (!ParseDxfNumber(pair.value, value) || !(std::abs(value) < 2147483647.0))
        return std::nullopt;
    return int(RoundHalfEven(value));
}

// HEADER: the variables that the reading of texts, the drawing's unit, the fills and how lines show need.
void readHeader(DxfReader &reader, DrawingHeader &header)
{
    QByteArray variable; // the name after the last code 9
    for (;;) {
        const DxfPair pair = reader.nextPair();
        if (pair.code == 0 && (pair.is("ENDSEC") || pair.is("EOF")))
            return;
        if (pair.code == 9) {
            variable = bytes(pair.value);
            continue;
        }
        if (variable == "$ACADVER")
            header.version = bytes(pair.value);
        else if (variable == "$DWGCODEPAGE")
            header.codePage = bytes(pair.value);
        else if (variable == "$INSUNITS")
            header.insUnits = headerInteger(pair).value_or(0);
        else if (variable == "$MEASUREMENT")
            header.measurement = headerInteger(pair).value_or(-1);
        else if (variable == "$FILLMODE")
            header.fillMode = headerInteger(pair).value_or(1) != 0;
        else if (variable == "$LTSCALE")
            header.linetypeScale = pair.number();
        else if (variable == "$PSLTSCALE")
            header.paperLinetypeScale = headerInteger(pair).value_or(1) != 0;
        else if (variable == "$LWDISPLAY")
            header.showsLineWeights = pair.integer() != 0;
        variable.clear();
    }
}

// One LAYER record, after its type name.
void readLayer(DxfReader &reader, DrawingDefinitions &definitions)
{
    QByteArray name, handle;
    Layer layer;
    for (DxfPair pair; reader.nextInRecord(pair);) {
        const int code = pair.code;
        if (code == 2)
            name = bytes(pair.value);
        else if (code == 5)
            handle = bytes(pair.value).toUpper();
        else if (code == 290)
            layer.plots = pair.integer() != 0;
        else if (code == 62) {
            const qint32 color = pair.integer();
            layer.off = color < 0;
            layer.color = color < 0 ? -color : color;
        } else if (code == 70)
            layer.frozen = pair.integer() & 1;
        else if (code == 420)
            layer.trueColor = pair.integer() & 0xFFFFFF;
        else if (code == 6)
            layer.linetype = bytes(pair.value);
        else if (code == 370)
            layer.lineWeight = pair.integer();
    }
    definitions.layers.add(std::string_view(name.constData(), std::size_t(name.size())), layer);
    if (!handle.isEmpty())
        definitions.layerHandles.insert(handle, name);
}

// One BLOCK_RECORD, after its type name: the block's name by its handle, which layouts name.
void readBlockRecord(DxfReader &reader, DrawingDefinitions &definitions)
{
    QByteArray name, handle;
    for (DxfPair pair; reader.nextInRecord(pair);) {
        if (pair.code == 2)
            name = bytes(pair.value);
        else if (pair.code == 5)
            handle = bytes(pair.value).toUpper();
    }
    if (!handle.isEmpty() && !name.isEmpty())
        definitions.blockRecords.insert(handle, name);
}

// One DIMSTYLE record, after its type name: the arrow size the leaders take, times the style's scale.
void readDimensionStyle(DxfReader &reader, DrawingDefinitions &definitions)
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
    definitions.arrowSizes.insert(name, size * (scale > 0 ? scale : 1));
}

// One STYLE record, after its type name. A TrueType style may name its family only in its extended
// data (the first 1000 after 1001 ACAD), leaving the font file empty.
void readTextStyle(DxfReader &reader, DrawingDefinitions &definitions)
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
        definitions.textStyleHandles.insert(handle, name);
    definitions.textStyles.insert(name, style);
}

// The bytes from `start` to `end` of the reader's file, read again through `file` (opened at the first use).
QByteArray readAgain(QFile &file, const DxfReader &reader, qint64 start, qint64 end)
{
    if (!file.isOpen()) {
        file.setFileName(reader.path());
        if (!file.open(QIODevice::ReadOnly))
            throw ConversionError(ConversionError::Kind::OpenFailed,
                                  QStringLiteral("cannot read the file again: %1").arg(file.errorString()));
    }
    if (!file.seek(start))
        throw ConversionError(ConversionError::Kind::OpenFailed, QStringLiteral("cannot read the file again"));
    return file.read(end - start);
}

void addBlock(BlockTable &blocks, const QByteArray &name, BlockDefinition block);
[[noreturn]] void blocksTooLarge();

// BLOCKS: each definition's name, base point and flags, and its entities as text, read again for each
// reference. The paper-space blocks are the layouts' sheets.
void readBlocks(DxfReader &reader, BlockTable &blocks)
{
    QFile file;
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
        if (name.isEmpty())
            continue;
        block.text = readAgain(file, reader, start, end);
        block.text.append("ENDBLK\n");
        addBlock(blocks, name, std::move(block));
    }
}

[[noreturn]] void blocksTooLarge()
{
    throw ConversionError(ConversionError::Kind::TooLarge,
                          QStringLiteral("the drawing's block definitions take more than %1 MB, more than can be held")
                              .arg(BlockTable::MaxBytes / (1024 * 1024)));
}

void addBlock(BlockTable &blocks, const QByteArray &name, BlockDefinition block)
{
    if (!blocks.add(std::string_view(name.constData(), std::size_t(name.size())), std::move(block)))
        blocksTooLarge();
}

// OBJECTS: the LAYOUT objects; the rest is skipped.
void readObjects(DxfReader &reader, DrawingDefinitions &definitions)
{
    SkipRecord(reader);
    for (;;) {
        const std::string_view type = reader.nextLine();
        if (type == "ENDSEC" || type == "EOF")
            return;
        if (type == "LAYOUT")
            definitions.layouts.push_back(ReadLayout(reader));
        else
            SkipRecord(reader);
    }
}

// The table records that are kept, each read after its type name up to the next record. Another table is
// another row and its record reader.
using RecordReader = void (*)(DxfReader &, DrawingDefinitions &);
struct TableRecord
{
    std::string_view type;
    RecordReader read;
};
constexpr TableRecord TableRecords[] = {
    {"LAYER", readLayer},
    {"DIMSTYLE", readDimensionStyle},
    {"STYLE", readTextStyle},
    {"LTYPE", [](DxfReader &reader, DrawingDefinitions &definitions) { ReadLinetype(reader, definitions.linetypes); }},
    {"BLOCK_RECORD", readBlockRecord},
};

// TABLES: a record starts at each group code 0; the records of TableRecords are kept.
void readTables(DxfReader &reader, DrawingDefinitions &definitions)
{
    SkipRecord(reader);
    for (;;) {
        const std::string_view type = reader.nextLine();
        if (type == "ENDSEC" || type == "EOF")
            return;
        const auto record = std::find_if(std::begin(TableRecords), std::end(TableRecords),
                                         [type](const TableRecord &r) { return r.type == type; });
        if (record != std::end(TableRecords))
            record->read(reader, definitions);
        else
            SkipRecord(reader);
    }
}
} // namespace

DrawingHeader ReadHeaderSection(const QString &path)
{
    DrawingHeader header;
    try {
        DxfReader reader(path);
        for (;;) {
            const DxfPair pair = reader.nextPair();
            if (pair.code != 0)
                continue;
            if (pair.is("SECTION")) {
                const DxfPair name = reader.nextPair();
                if (name.code == 2 && name.is("HEADER"))
                    readHeader(reader, header);
            }
            return header;
        }
    } catch (const ConversionError &) {
    }
    return header;
}

bool ReadDefinitionSection(DxfReader &reader, std::string_view name, DrawingDefinitions &definitions)
{
    if (name == "HEADER")
        readHeader(reader, definitions.header);
    else if (name == "TABLES")
        readTables(reader, definitions);
    else if (name == "BLOCKS")
        readBlocks(reader, definitions.blocks);
    else if (name == "OBJECTS")
        readObjects(reader, definitions);
    else
        return false;
    return true;
}

void ReadPaperSpaceEntities(DxfReader &reader, DrawingDefinitions &definitions)
{
    definitions.entitiesOffset = reader.offset();
    definitions.entitiesLine = reader.currentLine();
    QFile file;
    BlockDefinition sheet;
    sheet.firstLine = definitions.entitiesLine;
    for (;;) {
        const qint64 start = reader.offset();
        const qint64 line = reader.currentLine();
        const std::string_view type = reader.nextLine();
        if (type == "ENDSEC" || type == "EOF")
            break;
        bool paper = false;
        for (DxfPair pair; reader.nextInRecord(pair);) {
            if (pair.code == 67)
                paper = pair.integer() == 1;
        }
        if (!paper)
            continue;
        if (sheet.text.isEmpty())
            sheet.firstLine = line;
        sheet.text += readAgain(file, reader, start, reader.offset());
        if (sheet.text.size() + definitions.blocks.bytes() > BlockTable::MaxBytes)
            blocksTooLarge();
    }
    sheet.text.append("ENDBLK\n");
    addBlock(definitions.blocks, QByteArray(ActivePaperSpace.data(), qsizetype(ActivePaperSpace.size())), std::move(sheet));
}

QStringList LayoutNames(const DrawingDefinitions &definitions)
{
    std::vector<const Layout *> sheets;
    for (const Layout &layout : definitions.layouts) {
        if (!IsModelLayout(layout) && !layout.name.isEmpty())
            sheets.push_back(&layout);
    }
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const Layout *a, const Layout *b) { return a->tabOrder < b->tabOrder; });
    QStringList names{QStringLiteral("Model")};
    for (const Layout *layout : sheets) {
        const QString name = LayoutTitle(*layout);
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

const Layout *FindLayout(const DrawingDefinitions &definitions, const QString &name)
{
    for (const Layout &layout : definitions.layouts) {
        if (LayoutTitle(layout).compare(name, Qt::CaseInsensitive) == 0)
            return &layout;
    }
    return nullptr;
}
