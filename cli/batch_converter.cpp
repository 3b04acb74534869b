/*
 * Turns each input of a BatchJob into a picture file, or into a list of its layout names, and
 * reports each step to a BatchListener. The free functions settle paths before any work:
 * OutputPathFor names each picture, OutputClash rejects a job where two inputs share a path,
 * MakeOutputFolder creates the destination, and LayoutOutputPath names one picture per sheet.
 * BatchConverter::run starts up to job.jobs workers, which take inputs from a shared atomic
 * counter and go through convertReporting, then convertOne or listLayoutsOf, then convertTo, each
 * worker with its own canvas. cancel() sets every worker's progress flag under the mutex, and the
 * final replacement of an output file runs under that same mutex, so a cancel comes either wholly
 * before it or wholly after it.
 */
#include "batch_converter.h"

#include "canvas_picture.h"
#include "conversion_error.h"
#include "picture_format.h"
#include "picture_output.h"
#include "raster_canvas.h"
#include "readable_input.h"
#include "render_drawing.h"
#include "system_names.h"
#include "viewport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

QString OutputPathFor(const BatchJob &job, const QString &input)
{
    // An explicit output wins for every input, so with several inputs they all get one path, which
    // OutputClash rejects unless it is a stream.
    if (!job.output.isEmpty())
        return job.output;
    const QFileInfo info(input);
    // completeBaseName drops only the last suffix: "site.v2.dxf" with format "png" becomes
    // "site.v2.png".
    const QString name = info.completeBaseName() + QLatin1Char('.') + job.format;
    if (!job.outputDir.isEmpty())
        return QDir(job.outputDir).filePath(name);
    // Without an output folder the picture goes beside its input: "plans/a.dxf" gives
    // "plans/a.bmp".
    return info.dir().filePath(name);
}

QString OutputClash(const BatchJob &job)
{
    QHash<QString, QString> writer; // a picture's full path, and the input that writes it
    for (const QString &input : job.inputs) {
        const QString output = OutputPathFor(job, input);
        // Outputs that StreamDescriptor takes as streams are not files, so they cannot clash and
        // are skipped.
        if (StreamDescriptor(output) >= 0)
            continue;
        // The key is made absolute and cleaned, so "out/a.png" and "./out/../out/a.png" count as
        // one path; cleanPath does not follow links.
        const QString key = QDir::cleanPath(QDir::current().absoluteFilePath(output));
        const auto earlier = writer.constFind(key);
        if (earlier == writer.cend()) {
            writer.insert(key, input);
            continue;
        }
        // Only the first clash found is reported, and *earlier is the input that claimed the path
        // first.
        return QStringLiteral("%1 and %2 would both write %3; convert them into different folders")
            .arg(InputName(*earlier), InputName(input), output);
    }
    return QString();
}

QString MakeOutputFolder(const BatchJob &job)
{
    if (job.outputDir.isEmpty())
        return QString();
    const QByteArray path = SystemBytes(job.outputDir);
    // Each folder on the way, from the top; those that exist are left as they are.
    for (qsizetype end = path.indexOf('/', 1); ; end = path.indexOf('/', end + 1)) {
        const QByteArray folder = end < 0 ? path : path.left(end);
        // EEXIST is accepted at every level, so folders that already exist pass, and so does an
        // existing file of that name, which the stat below catches.
        if (::mkdir(folder.constData(), 0777) != 0 && errno != EEXIST)
            return QStringLiteral("%1: cannot make the output folder: %2").arg(job.outputDir, qt_error_string(errno));
        if (end < 0)
            break;
    }
    struct stat info;
    if (::stat(path.constData(), &info) != 0)
        return QStringLiteral("%1: cannot use the output folder: %2").arg(job.outputDir, qt_error_string(errno));
    // mkdir reports an existing file as EEXIST too, so only this test tells the last component is
    // not a folder.
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1: the output folder is a file").arg(job.outputDir);
    return QString();
}

QString LayoutOutputPath(const QString &output, const QString &layout)
{
    QString name = layout;
    for (QChar &c : name) {
        // Separators and control characters become '_' so that a layout name cannot add folders:
        // "A/B" becomes "A_B".
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    const QFileInfo info(output);
    const QString suffix = info.suffix();
    // A name without a suffix keeps all of it as its stem: "plot" with layout "A1" gives
    // "plot-A1", and "plot.png" gives "plot-A1.png".
    const QString stem = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    const QString file = stem + QLatin1Char('-') + name + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    // The folder is put back only when the output had one, so a bare name comes back as a bare
    // name.
    return output.contains(QLatin1Char('/')) ? info.dir().filePath(file) : file;
}

namespace {
// Tells the listener that a conversion runs for as long as this lives.
class Following
{
public:
    Following(BatchListener &listener, const ConversionProgress &progress, const QString &name)
        : m_listener(listener), m_progress(progress)
    {
        m_listener.started(m_progress, name);
    }
    // The destructor runs on every way out of the scope, a thrown ConversionError included, so
    // each started call is matched by exactly one finished call.
    ~Following() { m_listener.finished(m_progress); }
    Following(const Following &) = delete;
    Following &operator=(const Following &) = delete;

private:
    BatchListener &m_listener;
    // Held by reference, so the progress must outlive this object; both users pass a parameter
    // that does.
    const ConversionProgress &m_progress;
};

ConversionError writeFailed(const QString &file, const QString &cause)
{
    ConversionError error(ConversionError::Kind::WriteFailed, cause);
    error.setPlace(file, 0);
    return error;
}

bool statOf(const QString &name, struct stat &info) { return ::stat(SystemBytes(name).constData(), &info) == 0; }

// A picture that is newer than its drawing was made from it, by an earlier run.
bool pictureIsNewer(const QString &output, const QString &input)
{
    struct stat in, out;
    // Compares modification times to the nanosecond, and an equal time is not newer, so the
    // drawing is converted again; only regular files count, and a stream output or a failed stat
    // gives false.
    return StreamDescriptor(output) < 0 && statOf(input, in) && statOf(output, out) && S_ISREG(in.st_mode) &&
           S_ISREG(out.st_mode) &&
           (out.st_mtim.tv_sec > in.st_mtim.tv_sec ||
            (out.st_mtim.tv_sec == in.st_mtim.tv_sec && out.st_mtim.tv_nsec > in.st_mtim.tv_nsec));
}

// The output is the input's own file (under another name, or through a link).
bool isTheInput(const QString &output, const QString &input)
{
    struct stat in, out;
    // Matching device and inode catches the same file under another spelling, through a hard link,
    // or through a symbolic link, since stat follows links; a missing output gives false.
    return StreamDescriptor(output) < 0 && statOf(input, in) && statOf(output, out) && in.st_dev == out.st_dev &&
           in.st_ino == out.st_ino;
}

PictureOptions pictureOptions(const BatchJob &job)
{
    PictureOptions options;
    options.format = job.format.toLatin1();
    options.monochrome = job.monochrome;
    options.drawingColors = job.settings.drawingColors;
    options.background = job.settings.backColor;
    options.line = job.settings.lineColor;
    return options;
}

// The pixels the picture may take: --size, and no side longer than --max-size or than the format allows.
QSize boundingBox(const BatchJob &job)
{
    // Both limits at 0 leave INT_MAX; for example, --size 3000x2000 with a format limit of 2500
    // gives a box of 2500x2000, and without --size the box is most by most.
    int most = job.maxSize > 0 ? job.maxSize : std::numeric_limits<int>::max();
    if (const int limit = MaxPictureSide(job.format); limit > 0)
        most = std::min(most, limit);
    const QSize size = job.size.isValid() ? job.size : QSize(most, most);
    return {std::min(size.width(), most), std::min(size.height(), most)};
}
} // namespace

BatchConverter::BatchConverter(const BatchJob &job) : m_job(job) {}

bool BatchConverter::run(BatchListener &listener)
{
    m_listener = &listener;
    // Each worker follows its conversions in a progress of its own, which
    // cancel() reaches; this thread is one of the workers.
    const qsizetype workers = std::clamp<qsizetype>(m_job.inputs.size(), 1, std::max(m_job.jobs, 1));
    {
        // Under the mutex, a concurrent cancel() sees either no array or the whole one with a
        // matching m_workers; a cancel that came earlier is copied into each new flag.
        const std::lock_guard lock(m_mutex);
        m_progress = std::make_unique<ConversionProgress[]>(std::size_t(workers));
        m_workers = workers;
        for (qsizetype k = 0; k < workers; ++k)
            m_progress[k].cancelRequested = m_cancelled.load();
    }
    std::atomic<bool> allConverted{true};
    auto work = [&](ConversionProgress &progress) {
        // m_next++ is atomic, so each index goes to exactly one worker; m_cancelled stops new
        // inputs only, and an input already under way ends through its progress flag.
        for (qsizetype i = m_next++; i < m_job.inputs.size() && !m_cancelled; i = m_next++)
            if (!convertReporting(m_job.inputs[i], progress))
                allConverted = false;
    };
    {
        // The jthread destructors join, so the block ends only when every worker is done;
        // meanwhile this thread does its own share with m_progress[0].
        std::vector<std::jthread> others;
        for (qsizetype k = 1; k < workers; ++k)
            others.emplace_back(work, std::ref(m_progress[k]));
        work(m_progress[0]);
    }
    // A cancelled run counts as failed even when every input finished.
    return allConverted && !m_cancelled;
}

void BatchConverter::cancel()
{
    const std::lock_guard lock(m_mutex);
    // Holding the mutex makes this exclusive with commitUnlessCancelled: once cancel() returns, no
    // output is replaced any more.
    m_cancelled = true;
    for (qsizetype k = 0; k < m_workers; ++k)
        m_progress[k].cancelRequested = true;
}

void BatchConverter::tellLeftOut(const ConversionState &state, const QString &name)
{
    // The message parts fill in order, name, count, kind, then noun, as in "a.dxf: 3 HELIX
    // entities not drawn", with "entity" when the count is 1.
    for (auto it = state.SkippedKinds.cbegin(); it != state.SkippedKinds.cend(); ++it)
        m_listener->noted(QStringLiteral("%1: %2 %3 %4 not drawn")
                              .arg(name)
                              .arg(it.value())
                              .arg(QString::fromUtf8(it.key()),
                                   it.value() == 1 ? QStringLiteral("entity") : QStringLiteral("entities")));
    for (const QString &note : state.Notes)
        m_listener->noted(QStringLiteral("%1: %2").arg(name, note));
}

bool BatchConverter::commitUnlessCancelled(const std::function<void()> &replace)
{
    const std::lock_guard lock(m_mutex);
    if (m_cancelled)
        return false;
    // replace runs while the lock is held, so a cancel() arriving now waits until it has finished.
    replace();
    return true;
}

bool BatchConverter::convertReporting(const QString &input, ConversionProgress &progress)
{
    try {
        // Failures arrive as exceptions; a ConversionError or a bad_alloc becomes one failed line
        // and false, while any other exception propagates.
        if (m_job.listLayouts)
            listLayoutsOf(input, progress);
        else
            convertOne(input, progress);
        return true;
    } catch (const ConversionError &error) {
        // Whether the copy of a stream, the reading or the writing stopped, it reads the same.
        if (error.kind() == ConversionError::Kind::Cancelled)
            m_listener->failed(QStringLiteral("%1: cancelled").arg(InputName(input)));
        else
            m_listener->failed(error.message());
    } catch (const std::bad_alloc &) {
        m_listener->failed(QStringLiteral("%1: not enough memory for this picture; try a smaller multiplier or fewer jobs")
                              .arg(InputName(input)));
    }
    return false;
}

void BatchConverter::convertOne(const QString &input, ConversionProgress &progress)
{
    // Reset before Following reports the start, so the listener never sees the previous input's
    // byte counts.
    progress.bytesRead = 0;
    progress.bytesTotal = 0;
    const Following following(*m_listener, progress, InputName(input));
    const QString output = OutputPathFor(m_job, input);
    // Returning normally counts as success, so a skipped input does not make run() return false.
    if (m_job.skipExisting && pictureIsNewer(output, input)) {
        m_listener->noted(QStringLiteral("%1: left alone: %2 is newer").arg(input, output));
        return;
    }
    // Checked before any reading, so a conversion whose picture would overwrite its own drawing is
    // refused before work starts.
    if (isTheInput(output, input))
        throw writeFailed(input, QStringLiteral("the picture would replace the drawing itself; choose another output name"));

    const ReadableInput drawing(input, progress);
    // Any layout other than "all", compared case-insensitively, gives one picture at output.
    if (m_job.settings.layout.compare(AllLayouts, Qt::CaseInsensitive) != 0) {
        convertTo(drawing, m_job.settings, output, progress);
        return;
    }
    QStringList sheets;
    try {
        sheets = ListLayouts(drawing.path(), &progress);
    } catch (const ConversionError &error) {
        // Errors from listing are rethrown through drawing.named, just as convertTo does with
        // rendering errors.
        throw drawing.named(error);
    }
    sheets.removeFirst(); // Model: the picture without --layout
    // A drawing that lists only Model is an InvalidSetting error placed at the drawing.
    if (sheets.isEmpty()) {
        ConversionError error(ConversionError::Kind::InvalidSetting, QStringLiteral("the drawing has no paper-space layouts"));
        error.setPlace(drawing.name(), 0);
        throw error;
    }
    // Each sheet gets its own copy of the settings and its own path; the first failure throws out
    // of the loop, so no later sheet is converted.
    for (const QString &sheet : sheets) {
        DrawingSettings settings = m_job.settings;
        settings.layout = sheet;
        convertTo(drawing, settings, LayoutOutputPath(output, sheet), progress);
    }
}

void BatchConverter::listLayoutsOf(const QString &input, ConversionProgress &progress)
{
    const Following following(*m_listener, progress, InputName(input));
    const ReadableInput drawing(input, progress);
    QStringList names;
    try {
        names = ListLayouts(drawing.path(), &progress);
    } catch (const ConversionError &error) {
        throw drawing.named(error);
    }
    // With several inputs each line says whose layout it is, as grep names the file of each match.
    const QString prefix = m_job.inputs.size() > 1 ? drawing.name() + QStringLiteral(": ") : QString();
    QString lines;
    for (const QString &name : names)
        lines += prefix + name + QLatin1Char('\n');
    m_listener->listed(lines);
}

void BatchConverter::convertTo(const ReadableInput &drawing, const DrawingSettings &settings, const QString &output,
                               ConversionProgress &progress)
{
    ConversionState state;
    RasterCanvas canvas;
    PictureOptions options = pictureOptions(m_job);
    // The canvas writer gets this worker's flag, so cancel() can also stop a picture being
    // written.
    options.cancel = &progress.cancelRequested;
    PreparePictureCanvas(canvas, options);
    HeadlessViewport viewport;
    try {
        // With --size or --max-size the rendering is fitted to the box and returns the multiplier
        // it used, and the note appears only when state.Scale.chosen is set.
        if (m_job.size.isValid() || m_job.maxSize > 0) {
            const QSize box = boundingBox(m_job);
            const double multiplier = RenderDrawingWithin(state, drawing.path(), settings, canvas, viewport, box,
                                                          !m_job.size.isValid(), &progress);
            if (state.Scale.chosen)
                m_listener->noted(QStringLiteral("%1: multiplier %2, for a picture of at most %3 x %4 pixels")
                                      .arg(drawing.name())
                                      .arg(multiplier, 0, 'g', 6)
                                      .arg(box.width())
                                      .arg(box.height()));
        } else {
            PrepareNewDrawing(state, canvas, drawing.path());
            RenderDrawing(state, settings, canvas, viewport, &progress);
        }
    } catch (const ConversionError &error) {
        throw drawing.named(error);
    }
    m_listener->noted(QStringLiteral("%1: %2").arg(drawing.name(), state.Scale.description()));
    tellLeftOut(state, drawing.name());
    const QSize picture = canvas.pixelSize();
    // The rendered size is checked again, because a picture drawn without a box can exceed the
    // format's side limit; the message proposes that limit as --max-size.
    if (const int limit = MaxPictureSide(m_job.format); limit > 0 && std::max(picture.width(), picture.height()) > limit)
        throw writeFailed(OutputName(output),
                          QStringLiteral("the picture is %1 x %2 pixels, and a %3 picture has at most %4 pixels a side; "
                                         "try --max-size %4 or a smaller multiplier")
                              .arg(picture.width())
                              .arg(picture.height())
                              .arg(FormatTitle(m_job.format))
                              .arg(limit));
    options.quality = m_job.quality;
    // The output is replaced only through commitUnlessCancelled, so when a cancel came first the
    // replacement never runs.
    WritePictureTo([&](QIODevice &device) { WriteCanvasPicture(canvas, device, options, OutputName(output)); },
                   {output, m_job.format, m_job.quality}, progress.cancelRequested,
                   [this](const std::function<void()> &replace) { return commitUnlessCancelled(replace); });
    m_listener->noted(QStringLiteral("%1: %2 x %3 pixels written to %4")
                         .arg(drawing.name())
                         .arg(picture.width())
                         .arg(picture.height())
                         .arg(OutputName(output)));
}
