#include "batch_converter.h"

#include "conversion_error.h"
#include "raster_canvas.h"
#include "render_drawing.h"
#include "viewport.h"

#include <QDir>
#include <QFileInfo>

#include <new>

QString OutputPathFor(const BatchJob &job, const QString &input)
{
    if (!job.output.isEmpty())
        return job.output;
    const QFileInfo info(input);
    const QString name = info.completeBaseName() + QStringLiteral(".bmp");
    if (!job.outputDir.isEmpty())
        return QDir(job.outputDir).filePath(name);
    return info.dir().filePath(name);
}

PictureFormat FormatFor(const QString &path)
{
    return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? PictureFormat::Png : PictureFormat::Bmp;
}

namespace {
void convertOne(const BatchJob &job, const QString &input)
{
    const QString output = OutputPathFor(job, input);
    const QFileInfo in(input), out(output);
    if (in.exists() && out.exists() && in.canonicalFilePath() == out.canonicalFilePath()) {
        ConversionError error(ConversionError::Kind::WriteFailed,
                              QStringLiteral("the picture would replace the drawing itself; choose another output name"));
        error.setPlace(input, 0);
        throw error;
    }
    ConversionState state;
    RasterCanvas canvas;
    HeadlessViewport viewport;
    PrepareNewDrawing(state, canvas, input);
    RenderDrawing(state, job.settings, canvas, viewport);
    SavePicture(canvas.image(), output, FormatFor(output));
}
} // namespace

bool RunBatch(const BatchJob &job, const std::function<void(const QString &)> &report)
{
    bool allConverted = true;
    for (const QString &input : job.inputs) {
        try {
            convertOne(job, input);
        } catch (const ConversionError &error) {
            report(error.message());
            allConverted = false;
        } catch (const std::bad_alloc &) {
            report(QStringLiteral("%1: not enough memory for this picture; try a smaller multiplier").arg(input));
            allConverted = false;
        }
    }
    return allConverted;
}
