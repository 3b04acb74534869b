#pragma once

#include "batch_listener.h"
#include "conversion_progress.h"
#include "conversion_state.h"
#include "drawing_settings.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

// The headless converter's work: each input goes through what the open
// command does, then its picture is written.
struct BatchJob
{
    QStringList inputs;                    // drawings; "-" is standard input
    QString output;                        // one input only: the picture's path; "-" is standard output
    QString outputDir;                     // any number of inputs: pictures go here, named after the inputs
    QString format = QStringLiteral("bmp"); // picture format, a name of WritableFormats()
    int quality = -1;                      // 0 to 100 for the formats that take one; -1: the format's default
    DrawingSettings settings;
    QSize size;                            // pixels that the picture fills as far as it can; invalid: not asked
    int maxSize = 0;                       // pixels a side may have, else a smaller multiplier; 0: no bound
    int jobs = 1;                          // inputs converted at once, each with its own picture in memory
    bool skipExisting = false;             // leave an input alone when its picture is newer than it
    bool monochrome = false;               // palette pictures: two colours, or the DXF colours with drawingColors
    bool listLayouts = false;              // print each input's layout names instead of converting
};

/// The --layout value that asks for every sheet of each drawing, one picture each.
inline const QString AllLayouts = QStringLiteral("all");

/// Where the picture of `input` goes: the job's output, or the input's name with the job's format
/// as extension, in the output folder or beside the input.
QString OutputPathFor(const BatchJob &job, const QString &input);

/// Why the job cannot run as given because two of its inputs would write the same picture,
/// naming both and the picture; empty when each input has a picture of its own.
QString OutputClash(const BatchJob &job);

/// Makes the job's output folder, with the folders above it, when it does not exist yet. Returns
/// the failure as "DIR: cause", or an empty text.
QString MakeOutputFolder(const BatchJob &job);

/// Where the picture of the layout `layout` goes when each layout has its own: `output` with "-LAYOUT"
/// before its extension, the separators and control characters of the name made underscores.
QString LayoutOutputPath(const QString &output, const QString &layout);

// Runs a job: every input converted, job.jobs at a time, each with its own
// canvas and state, and told to a listener.
class BatchConverter
{
public:
    explicit BatchConverter(const BatchJob &job);

    /// Converts every input, telling `listener`; each failure is reported as one line and leaves no
    /// picture behind. Returns true when every input converted or was left alone.
    bool run(BatchListener &listener);

    /// Asks the run to stop, from any thread: no input starts any more, and conversions under
    /// way end as cancelled at their next block of input.
    void cancel();

private:
    bool convertReporting(const QString &input, ConversionProgress &progress);
    // Runs `replace` unless the run is cancelled, as one step with respect to cancel(); false when cancelled.
    bool commitUnlessCancelled(const std::function<void()> &replace);
    void convertOne(const QString &input, ConversionProgress &progress);
    void listLayoutsOf(const QString &input, ConversionProgress &progress);
    // Converts the drawing at `drawing` with `settings` and writes its picture to `output`.
    void convertTo(const class ReadableInput &drawing, const DrawingSettings &settings, const QString &output,
                   ConversionProgress &progress);
    // Tells, as notes, what the conversion of `name` read but did not draw, and why.
    void tellLeftOut(const ConversionState &state, const QString &name);

    const BatchJob &m_job;
    BatchListener *m_listener = nullptr; // while run() runs
    std::atomic<qsizetype> m_next{0};
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex; // guards the workers' progress
    std::unique_ptr<ConversionProgress[]> m_progress;
    qsizetype m_workers = 0;
};
