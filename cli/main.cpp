#include "command_line.h"
#include "console.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantorel-convert"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTOREL_VERSION));

    const CommandLine command = ParseCommandLine(QCoreApplication::arguments());
    switch (command.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fputs(qPrintable(command.text), stdout);
        if (!command.text.endsWith(QLatin1Char('\n')))
            std::fputc('\n', stdout);
        return 0;
    case CommandLine::Action::Usage:
        SayLine(command.text);
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    Console console(command.job.inputs.size(), command.verbose, !command.quiet && ::isatty(STDERR_FILENO));
    return RunBatch(command.job, console) ? 0 : 1;
}
