#pragma once

#include <QtGlobal>

#include <algorithm>
#include <atomic>

// How far a running conversion is, and a request to stop it, shared with
// whoever watches it from another thread (a progress dialog, a terminal line).
struct ConversionProgress
{
    std::atomic<qint64> bytesRead{0};  // bytes read so far, over both passes
    std::atomic<qint64> bytesTotal{0}; // both passes' bytes: twice the file's size, once it is open
    std::atomic<bool> cancelRequested{false};

    /// Share of the work done, 0 to 1; 0 while the total is unknown.
    double fraction() const
    {
        const qint64 total = bytesTotal.load(std::memory_order_relaxed);
        // Two readers sharing a pass each read a block beyond their part: the count may pass the total.
        return total > 0 ? std::min(1.0, double(bytesRead.load(std::memory_order_relaxed)) / double(total)) : 0.0;
    }
};
