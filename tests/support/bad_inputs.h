#pragma once

#include "test_files.h"

#include <QString>

#include <vector>

// Inputs that must end with a clear message (cause, file, line where there is
// one) and change nothing, or, where the drawing is odd but readable, convert
// to a bounded picture: shared by the converter's and the window's tests.
struct BadInput
{
    QString name;
    QString path;                              // the drawing to open
    QString multiplier = QStringLiteral("17.8");
    QString width = QStringLiteral("1");
    QString margin = QStringLiteral("0");
    QString cause;                             // a part of the message
    qint64 line = -1;                          // the DXF line the message names; 0: none; -1: any
    bool converts = false;                     // a bounded picture is the right answer, without a message
};

/// The table of bad drawings and bad settings, with its files written into `folder`.
std::vector<BadInput> BadInputs(const TestFolder &folder);
