#pragma once

class QIODevice;

#include <QString>

#include <atomic>
#include <functional>

/// The descriptor of this process that `name` stands for when it names one of its open streams:
/// "-", /dev/stdout and the like, /dev/fd/N and /proc/self/fd/N; -1 for any other name.
/// Such a name is written through the descriptor itself: opening it anew would truncate a file
/// that the stream was appending to.
int StreamDescriptor(const QString &name);

// Where the converter writes a picture, and how.
struct PictureTarget
{
    QString output;  // "-", a stream's name, or a path (any bytes, see system_names.h)
    QString format;  // a name of WritableFormats()
    int quality = -1; // for the formats that take one; -1: their default
};

/// Writes the picture that `encode` puts onto a device to `target`. A regular file, or a new one, is written into a temporary file
/// beside it, which replaces it only when complete and when `commit` lets it: `commit` runs
/// the replacement it is given, or returns false without running it when the run is cancelled.
/// A stream, a device or a pipe is written directly. The writing stops early when `cancelled`
/// turns true. Throws ConversionError: WriteFailed naming the output and the cause that the
/// system (errno) or the encoder gave, or Cancelled.
void WritePictureTo(const std::function<void(QIODevice &)> &encode, const PictureTarget &target, const std::atomic<bool> &cancelled,
                    const std::function<bool(const std::function<void()> &)> &commit);
