#include "command_line.h"
#include "console.h"
#include "interruption.h"
#include "picture_output.h"
#include "readable_input.h"
#include "system_names.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Gives each of the standard descriptors that is closed /dev/null, so that no file the run opens lands
// on one and is taken for a stream. Returns which were closed, as bits 1 << fd.
int guardStandardDescriptors()
{
    int closed = 0;
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        closed |= 1 << fd;
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    return closed;
}

// Qt's own messages (a plug-in's warning on a picture it refused) are not the converter's to say: the
// converter says what failed in its own words.
void keepQtQuiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        SayLine(message);
}
} // namespace

int main(int argc, char *argv[])
{
    const int closed = guardStandardDescriptors();
    // Before any other thread starts, so that all of them leave the signals to it.
    Interruption interruption;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << SystemText(QByteArray(argv[i]));

    // TrueType text needs a QGuiApplication; the offscreen platform gives one without a display. Qt sees
    // none of the arguments: its own options (-platform, -style...) are no options of the converter.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(keepQtQuiet);
    // Libraries below Qt print on the C stream stderr (libpng its "libpng error: Write Error" when a
    // write fails or a cancel stops one). The converter's messages go to descriptor 2 directly, and so
    // does what a crash leaves; only that stream is quieted.
    if (FILE *quiet = std::fopen("/dev/null", "w"))
        stderr = quiet;
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    QCoreApplication::setApplicationName(QStringLiteral("vantorel-convert"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTOREL_VERSION));

    const CommandLine command = ParseCommandLine(arguments);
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
    if (closed & 1 << STDIN_FILENO)
        for (const QString &input : command.job.inputs)
            if (StreamDescriptor(input) == STDIN_FILENO || input == StandardStream) {
                SayLine(QStringLiteral("standard input is closed: there is no drawing to read from %1").arg(input));
                return 2;
            }
    if (const int stream = StreamDescriptor(command.job.output); stream > STDIN_FILENO && closed & 1 << stream) {
        SayLine(QStringLiteral("%1 is closed: there is nowhere to write the picture (%2)")
                    .arg(stream == STDOUT_FILENO ? QStringLiteral("standard output") : QStringLiteral("standard error"),
                         command.job.output));
        return 2;
    }
    if (const QString clash = OutputClash(command.job); !clash.isEmpty()) {
        SayLine(clash);
        return 2;
    }
    if (const QString failure = MakeOutputFolder(command.job); !failure.isEmpty()) {
        SayLine(failure);
        return 1;
    }

    BatchConverter converter(command.job);
    interruption.setHandler([&converter] { converter.cancel(); });
    bool converted = false;
    {
        Console console(command.job.inputs.size(), command.verbose, !command.quiet && ::isatty(STDERR_FILENO));
        converted = converter.run(console);
    } // the status line cleared
    interruption.setHandler({});
    if (const int status = interruption.exitStatus(); status != 0)
        return status;
    return converted ? 0 : 1;
}
