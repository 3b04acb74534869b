// libFuzzer target over the whole conversion: reader, driver, every handler and
// the raster canvas. The first input byte picks the settings; the rest is the file.
#include "conversion_error.h"
#include "raster_canvas.h"
#include "render_drawing.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cstddef>
#include <cstdint>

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
    ConversionState state;
    RasterCanvas canvas;
    HeadlessViewport viewport;
    try {
        PrepareNewDrawing(state, canvas, path);
        RenderDrawing(state, settings, canvas, viewport);
        // Apply again: the canvas only grows.
        canvas.clear();
        RenderDrawing(state, settings, canvas, viewport);
        (void)canvas.image();
    } catch (const ConversionError &) {
    }
    return 0;
}
