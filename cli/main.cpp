#include "command_line.h"
#include "console.h"
#include "interruption.h"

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
    BatchConverter converter(command.job);
    // Before any other thread starts, so that all of them leave the signals to it.
    const Interruption interruption([&converter] { converter.cancel(); });
    bool converted = false;
    {
        Console console(command.job.inputs.size(), command.verbose, !command.quiet && ::isatty(STDERR_FILENO));
        converted = converter.run(console);
    } // the status line cleared
    interruption.endIfInterrupted();
    return converted ? 0 : 1;
}
