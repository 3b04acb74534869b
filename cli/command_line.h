#pragma once

#include "batch_converter.h"

#include <QString>
#include <QStringList>

// What the converter's command line asks for.
struct CommandLine
{
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    BatchJob job;
    bool quiet = false;   // no status line on a terminal
    bool verbose = false; // notes as well as failures
    QString text;         // the help or version text, or the usage error as one line without the program's name
};

/// Reads the converter's arguments, the program's name first. Never fails: a command line it
/// cannot run comes back as Action::Usage with the reason.
CommandLine ParseCommandLine(const QStringList &arguments);
