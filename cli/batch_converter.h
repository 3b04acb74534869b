#pragma once

#include "conversion_progress.h"
#include "drawing_settings.h"

#include <QString>
#include <QStringList>

// The headless converter's work: each input goes through what the open
// command does, then its picture is written.
struct BatchJob
{
    QStringList inputs;                    // drawings; "-" is standard input
    QString output;                        // one input only: the picture's path; "-" is standard output
    QString outputDir;                     // any number of inputs: pictures go here, named after the inputs
    QString format = QStringLiteral("bmp"); // picture format, a name of WritableFormats()
    DrawingSettings settings;
    int jobs = 1;                          // inputs converted at once, each with its own picture in memory
    bool skipExisting = false;             // leave an input alone when its picture is newer than it
};

// What a batch tells whoever runs it. The calls come from the batch's worker
// threads, so an implementation guards its own state.
class BatchListener
{
public:
    virtual ~BatchListener() = default;
    /// A conversion of the input called `name` begins; `progress` follows it until finished().
    virtual void started(const ConversionProgress &progress, const QString &name) = 0;
    /// The conversion that `progress` follows has ended, well or not.
    virtual void finished(const ConversionProgress &progress) = 0;
    /// A failure, as one line: "FILE[:LINE]: cause".
    virtual void failed(const QString &message) = 0;
    /// A remark on an input that did not fail (what was written, what was left alone): "FILE: remark".
    virtual void noted(const QString &message) = 0;
};

/// Where the picture of `input` goes: the job's output, or the input's name with the job's format
/// as extension, in the output folder or beside the input.
QString OutputPathFor(const BatchJob &job, const QString &input);

/// Converts every input, job.jobs at a time; each failure is reported through `listener` as one
/// line and leaves no picture behind. Returns true when every input converted or was left alone.
bool RunBatch(const BatchJob &job, BatchListener &listener);
