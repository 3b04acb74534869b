#pragma once

#include "test_files.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

// Inputs that must end with a clear message (cause, file, line where there is
// one) and change nothing, or, where the drawing is odd but readable, convert
// to a bounded picture: shared by the converter's and the window's tests.
struct BadInput
{
    QString name;
    QString path;                              // the drawing to open; "-" is standard input
    QString multiplier = QStringLiteral("17.8");
    QString width = QStringLiteral("1");
    QString margin = QStringLiteral("0");
    QString cause;                             // a part of the message
    qint64 line = -1;                          // the DXF line the message names; 0: none; -1: any
    bool converts = false;                     // a bounded picture is the right answer, without a message
    QSize size;                                // that picture's pixels where they matter; invalid: any
    QString place;                             // the file the message names; empty: none (a usage error)

    // What only a command line can give; the defaults are a named file and a picture of the row's own.
    QString output;                            // the picture's path when it is not a file of the folder
    QStringList options;                       // further options
    enum class Feed { None, StandardInput, Fifo };
    Feed feed = Feed::None;                    // who gives the bytes: the file, standard input, or a writer on the FIFO

    QByteArray fed;                            // those bytes, for standard input or the FIFO
    int exitCode = 1;                          // the converter's: 1 a failed conversion, 2 a usage error
};

// Which rows: those that any opening of a named drawing meets, or also those of the converter's command line.
enum class BadInputReach { OpenCommand, CommandLine };

/// The table of bad drawings, settings and (for the command line) streams and outputs, with its files
/// written into `folder`.
std::vector<BadInput> BadInputs(const TestFolder &folder, BadInputReach reach = BadInputReach::OpenCommand);
