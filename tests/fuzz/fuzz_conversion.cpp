// libFuzzer target over the whole conversion: reader, driver, every handler and
// the raster canvas. The first input byte picks the settings; the rest is the file.
#include "conversion_error.h"
#include "entity_halves.h"
#include "pair_mutation.h"
#include "raster_canvas.h"
#include "render_drawing.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {
struct Choice
{
    const char *multiplier;
    const char *width;
    const char *margin;
};

constexpr Choice Choices[] = {
    {"17.8", "1", "0"}, {"1", "1", "0"},    {"0.01", "3", "10"}, {"4", "2", "-5"},
    {"1e300", "1", "0"}, {"0", "1", "0"},   {"-1", "1", "0"},   {"abc", "1", "0"},
    {"1", "0", "0"},    {"1", "40", "0"}, {"1", "1", "1e9"}, {"0.5", "7", "50"},
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString path =
        QDir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
            .filePath(QStringLiteral("vantorel-fuzz-%1.dxf").arg(getpid()));
    const Choice &choice = Choices[size ? data[0] % (sizeof Choices / sizeof Choices[0]) : 0];
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        if (size > 1)
            file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    DrawingSettings settings;
    settings.multiplier = QString::fromLatin1(choice.multiplier);
    settings.drawWidth = QString::fromLatin1(choice.width);
    settings.margin = QString::fromLatin1(choice.margin);
    settings.drawingColors = size && data[0] >= 128; // each entity in its own colour, half the time
    if (size && (data[0] & 64)) // lines as wide as their line weights, whatever the drawing says
        settings.lineWeights = DrawingSettings::LineWeights::On;
    // The entities read whole, then in two halves as large files are measured: the same picture, or
    // the same error.
    QImage pictures[2];
    QString errors[2];
    for (int halves = 0; halves < 2; ++halves) {
        SetEntityHalvesThreshold(halves ? 0 : std::numeric_limits<qint64>::max());
        ConversionState state;
        RasterCanvas canvas;
        HeadlessViewport viewport;
        try {
            PrepareNewDrawing(state, canvas, path);
            RenderDrawing(state, settings, canvas, viewport);
            pictures[halves] = canvas.image();
            if (!halves) {
                // Apply again: the canvas only grows.
                canvas.clear();
                RenderDrawing(state, settings, canvas, viewport);
                (void)canvas.image();
            }
        } catch (const ConversionError &error) {
            errors[halves] = error.message();
            pictures[halves] = QImage();
        }
    }
    if (errors[0] != errors[1] || pictures[0] != pictures[1])
        __builtin_trap();

    // The first paper-space sheet, where the drawing has one: its viewports, clips and frozen layers.
    try {
        const QStringList layouts = ListLayouts(path);
        if (layouts.size() > 1) {
            settings.layout = layouts[1];
            ConversionState state;
            RasterCanvas canvas;
            HeadlessViewport viewport;
            PrepareNewDrawing(state, canvas, path);
            RenderDrawing(state, settings, canvas, viewport);
            (void)canvas.image();
        }
    } catch (const ConversionError &) {
        // A clear failure is a right answer.
    }
    return 0;
}

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t *data, std::size_t size, std::size_t maxSize);

// Half of the mutations edit the drawing as group-code pairs; the rest, and the settings byte, are
// libFuzzer's byte mutations.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t *data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::minstd_rand random(seed);
    if (size > 1 && maxSize > 1 && random() % 2) {
        const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
        if (const std::optional<std::string> edited = MutatePairs(text, maxSize - 1, unsigned(random()))) {
            std::memcpy(data + 1, edited->data(), edited->size());
            return edited->size() + 1;
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

// A record of the second drawing put in among the first's pairs; where either has no pairs, the first's
// head and the second's tail.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t *data1, std::size_t size1,
                                                 const std::uint8_t *data2, std::size_t size2, std::uint8_t *out,
                                                 std::size_t maxOutSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    if (size1 > 1 && size2 > 1 && maxOutSize > 1) {
        const std::string_view first(reinterpret_cast<const char *>(data1 + 1), size1 - 1);
        const std::string_view second(reinterpret_cast<const char *>(data2 + 1), size2 - 1);
        if (const std::optional<std::string> crossed = CrossPairs(first, second, maxOutSize - 1, unsigned(random()))) {
            out[0] = data1[0];
            std::memcpy(out + 1, crossed->data(), crossed->size());
            return crossed->size() + 1;
        }
    }
    const std::size_t head = std::min(random() % (size1 + 1), maxOutSize);
    const std::size_t cut = random() % (size2 + 1);
    const std::size_t tail = std::min(size2 - cut, maxOutSize - head);
    std::memcpy(out, data1, head);
    std::memcpy(out + head, data2 + cut, tail);
    return head + tail;
}
