#pragma once

#include "drawing_settings.h"
#include "picture_file.h"

#include <QString>
#include <QStringList>

#include <functional>

// The headless converter's work: each input goes through what the open
// command does, then its picture is written.
struct BatchJob
{
    QStringList inputs;
    QString output;    // one input only: the picture's path
    QString outputDir; // any number of inputs: pictures go here, named after the inputs
    DrawingSettings settings;
};

/// Where the picture of `input` goes: the job's output, or the input's name with ".bmp" in the
/// output folder or beside the input.
QString OutputPathFor(const BatchJob &job, const QString &input);

/// The format a picture path asks for: PNG for a ".png" name (any case), else BMP.
PictureFormat FormatFor(const QString &path);

/// Converts every input; each failure is reported through `report` as one line
/// ("FILE[:LINE]: cause") and leaves no picture behind. Returns true when all converted.
bool RunBatch(const BatchJob &job, const std::function<void(const QString &)> &report);
