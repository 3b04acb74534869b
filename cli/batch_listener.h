#pragma once

#include "conversion_progress.h"

#include <QString>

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
    /// What an input holds, asked for instead of a picture (its layout names): whole lines, for standard output.
    virtual void listed(const QString &lines) = 0;
};
