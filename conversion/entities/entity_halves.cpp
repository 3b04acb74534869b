#include "entity_halves.h"

#include "conversion_progress.h"
#include "entity_context.h"
#include "entity_handlers.h"
#include "entity_stream.h"
#include "font_library.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <exception>
#include <thread>

namespace {
// The line the second half's reader gives its first line.
constexpr qint64 SecondHalfLines = qint64(1) << 48;

// Below this the second thread costs more than it saves.
std::atomic<qint64> halvesThreshold{qint64(8) << 20};

// Where the second half may begin: a record that the first half's reading ends just before. Attributes
// and vertices belong to the record before them.
bool beginsHalf(std::string_view type)
{
    return type != "ATTRIB" && type != "VERTEX" && type != "SEQEND" && FindHandler(type) != nullptr;
}

std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

} // namespace

// A group code is a number, so a name after a line that reads 0 is a value and the 0 its code.
qint64 FindEntityHalf(const QString &path, qint64 from)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
        return -1;
    const QByteArray block = file.read(qint64(1) << 20);
    qsizetype pos = block.indexOf('\n'); // the line `from` falls in may be cut
    if (pos < 0)
        return -1;
    ++pos;
    std::string_view before;
    bool haveBefore = false;
    for (qsizetype end; (end = block.indexOf('\n', pos)) >= 0; pos = end + 1) {
        const std::string_view line = trimmed(std::string_view(block.constData() + pos, std::size_t(end - pos)));
        if (haveBefore && before == "0" && beginsHalf(line))
            return from + pos;
        before = line;
        haveBefore = true;
    }
    return -1;
}

namespace {
// What the second half learnt, joined to the first's, in file order.
void join(ConversionState &state, const ConversionState &half)
{
    const DrawingExtent &e = half.Extent;
    if (!e.empty()) { // an empty box's corners are infinities
        state.Extent.add(e.minX, e.minY);
        state.Extent.add(e.maxX, e.maxY);
    }
    state.MaxX = std::max(state.MaxX, half.MaxX);
    state.MaxY = std::max(state.MaxY, half.MaxY);
    for (auto it = half.SkippedKinds.cbegin(); it != half.SkippedKinds.cend(); ++it)
        state.SkippedKinds[it.key()] += it.value();
    for (const QString &note : half.Notes)
        if (!state.Notes.contains(note))
            state.Notes.append(note);
}
} // namespace

qint64 EntityHalvesThreshold() { return halvesThreshold.load(); }

void SetEntityHalvesThreshold(qint64 bytes) { halvesThreshold.store(bytes); }

void ReadEntitySection(EntityContext &ctx, ConversionProgress *progress)
{
    ConversionState &state = ctx.state;
    DxfReader &reader = ctx.reader;
    const bool measuring = state.Pass == 1;
    const QString path = reader.path();
    const qint64 start = reader.offset();
    const qint64 rest = QFileInfo(path).size() - start;
    const qint64 split =
        measuring && ctx.expansion.open.empty() && rest >= halvesThreshold.load() ? FindEntityHalf(path, start + rest / 2) : -1;
    if (split < 0) {
        ReadEntities(ctx);
        return;
    }

    ConversionState half = state;
    half.Fonts = std::make_shared<FontLibrary>(state.Fonts ? state.Fonts->paths() : FontPaths());
    half.Notes.clear();
    half.SkippedKinds.clear();
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    BlockExpansion expansion;
    expansion.progress = progress;
    std::thread second([&] {
        try {
            DxfReader secondReader(path, progress);
            secondReader.setStopFlag(&stop);
            // Its lines count from far beyond any file's, so that they tell themselves apart from the lines of
            // block definitions (read through their own readers, numbered as in the file), and move to their
            // place once the first half has counted the lines before its start.
            secondReader.seek(split, SecondHalfLines + 1);
            DrawingMapping map(half, ctx.canvas); // measures only: the canvas is read, never drawn on
            EntityContext secondCtx(secondReader, half, ctx.canvas, map, expansion);
            ReadEntities(secondCtx);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    bool met = false;
    try {
        met = ReadEntitiesUpTo(ctx, split);
    } catch (...) {
        stop = true;
        second.join();
        throw; // earlier in the file than anything the second half met
    }
    if (!met) {
        // The first half read past the middle (the section ended before it, or a record ran across it):
        // it has read everything itself.
        stop = true;
        second.join();
        return;
    }
    second.join();
    if (ctx.expansion.drawn + expansion.drawn > BlockExpansion::Budget) {
        // Read whole, references past the budget are left out in file order: the first half reads on.
        ReadEntities(ctx);
        return;
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (ConversionError &error) {
            if (error.line() > SecondHalfLines)
                error.moveDown(reader.currentLine() - 1 - SecondHalfLines);
            throw;
        }
    }
    join(state, half);
}
