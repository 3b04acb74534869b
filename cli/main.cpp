#include "command_line.h"
#include "console.h"
#include "interruption.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <cstdio>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // TrueType text needs a QGuiApplication; the offscreen platform gives one without a display. Where
    // no XDG_RUNTIME_DIR is set (containers, cron), the platform warns about a folder the converter never uses.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QString());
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
