#include "command_line.h"

#include "picture_format.h"
#include "readable_input.h"

#include <QColor>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace {
// "#RRGGBB" as the canvas's 0x00BBGGRR colour.
bool parseColour(const QString &text, Rgb &colour)
{
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString trimmed = text.trimmed();
    if (!form.match(trimmed).hasMatch())
        return false;
    const QColor c(trimmed);
    colour = Rgb(c.red()) | Rgb(c.green()) << 8 | Rgb(c.blue()) << 16;
    return true;
}

// The canvas's 0x00BBGGRR colour as "#RRGGBB".
QString colourText(Rgb colour)
{
    return QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)).name().toUpper();
}

QString formatList() { return WritableFormats().join(QStringLiteral(", ")); }

// "WxH": width and height, whole numbers of pixels of 1 or more.
bool parseSize(const QString &text, QSize &size)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([0-9]{1,9})\\s*[xX]\\s*([0-9]{1,9})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return size.width() >= 1 && size.height() >= 1;
}

CommandLine usage(const QString &reason)
{
    CommandLine line;
    line.action = CommandLine::Action::Usage;
    line.text = reason;
    return line;
}
} // namespace

CommandLine ParseCommandLine(const QStringList &arguments)
{
    const int cores = QThread::idealThreadCount();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Converts DXF drawings to pictures (BMP by default).\n"
                       "Several drawings are converted at once (--jobs); each holds its picture in memory, so the "
                       "peak memory is about one picture per job."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Shows the version."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Picture file for a single input; - writes to standard output. Its "
                                                   "extension chooses the format unless --format does."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption outputDir({QStringLiteral("d"), QStringLiteral("output-dir")},
                                       QStringLiteral("Folder for the pictures of all inputs."), QStringLiteral("DIR"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("Picture format: %1 (default: the output's extension, else bmp).")
                                        .arg(formatList()),
                                    QStringLiteral("NAME"));
    // The defaults are the window's design values.
    const DrawingSettings defaults;
    auto setting = [](const QStringList &names, const QString &what, const QString &valueName, const QString &value) {
        return QCommandLineOption(names, QStringLiteral("%1 (%2).").arg(what, value), valueName, value);
    };
    const QCommandLineOption multiplier = setting({QStringLiteral("m"), QStringLiteral("multiplier")},
                                                  QStringLiteral("Pixels per drawing unit"), QStringLiteral("N"),
                                                  defaults.multiplier);
    const QCommandLineOption width = setting({QStringLiteral("w"), QStringLiteral("width")},
                                             QStringLiteral("Draw width in pixels"), QStringLiteral("N"), defaults.drawWidth);
    const QCommandLineOption margin = setting({QStringLiteral("margin")}, QStringLiteral("Margin in per cent of the picture size"),
                                              QStringLiteral("N"), defaults.margin);
    const QCommandLineOption lineColour = setting({QStringLiteral("line-color")}, QStringLiteral("Line colour"),
                                                  QStringLiteral("#RRGGBB"), colourText(defaults.lineColor));
    const QCommandLineOption background = setting({QStringLiteral("background")}, QStringLiteral("Background colour"),
                                                  QStringLiteral("#RRGGBB"), colourText(defaults.backColor));
    const QCommandLineOption fit(QStringLiteral("fit"),
                                 QStringLiteral("Crops the picture to the drawing's extents (and the margin around them)."));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Chooses the multiplier that makes the picture as large as fits in "
                                                 "W x H pixels (with --fit, the drawing; without, the picture from "
                                                 "the origin)."),
                                  QStringLiteral("WxH"));
    const QCommandLineOption maxSize(QStringLiteral("max-size"),
                                     QStringLiteral("Lowers the multiplier only when a side of the picture would be "
                                                    "longer than N pixels, instead of failing."),
                                     QStringLiteral("N"));
    const QCommandLineOption colours(QStringLiteral("colors"),
                                     QStringLiteral("line: everything in the line colour; drawing: each entity in its "
                                                    "own colour, colour 7 in the line colour (line)."),
                                     QStringLiteral("line|drawing"), QStringLiteral("line"));
    const QCommandLineOption jobs({QStringLiteral("j"), QStringLiteral("jobs")},
                                  QStringLiteral("Drawings converted at once (default: the number of cores, %1). Each "
                                                 "job holds one picture in memory.")
                                      .arg(cores),
                                  QStringLiteral("N"), QString::number(cores));
    const QCommandLineOption skipExisting(QStringLiteral("skip-existing"),
                                          QStringLiteral("Leaves an input alone when its picture is newer than it, so "
                                                         "that an interrupted run resumes."));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")},
                                   QStringLiteral("No progress line on a terminal."));
    const QCommandLineOption verbose({QStringLiteral("v"), QStringLiteral("verbose")},
                                     QStringLiteral("Also tells, for each input, what was written or left alone, the "
                                                    "multiplier --size or --max-size chose, and what was not drawn."));
    const QCommandLineOption layout(QStringLiteral("layout"),
                                    QStringLiteral("Draws the paper-space layout NAME (any case) as it is plotted, the "
                                                   "multiplier in pixels per paper unit; all: one picture per layout, "
                                                   "named OUTPUT-NAME.EXT (Model: model space, as without it)."),
                                    QStringLiteral("NAME"));
    const QCommandLineOption listLayouts(QStringLiteral("list-layouts"),
                                         QStringLiteral("Prints each input's layout names, one a line, Model first (with "
                                                        "several inputs, each line starts with INPUT: ), and converts "
                                                        "nothing."));
    parser.addOptions({help, version, output, outputDir, format, multiplier, width, margin, lineColour, background, fit,
                       size, maxSize, colours, layout, listLayouts, jobs, skipExisting, quiet, verbose});
    parser.addPositionalArgument(QStringLiteral("INPUT.dxf"), QStringLiteral("Drawings to convert; - reads standard input."),
                                 QStringLiteral("INPUT.dxf..."));

    if (!parser.parse(arguments))
        return usage(parser.errorText());
    CommandLine line;
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        line.text = parser.helpText();
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        line.text = QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
        return line;
    }

    BatchJob &job = line.job;
    job.inputs = parser.positionalArguments();
    job.output = parser.value(output);
    job.outputDir = parser.value(outputDir);
    job.settings.multiplier = parser.value(multiplier);
    job.settings.drawWidth = parser.value(width);
    job.settings.margin = parser.value(margin);
    job.settings.fit = parser.isSet(fit);
    job.settings.layout = parser.value(layout);
    job.listLayouts = parser.isSet(listLayouts);
    job.skipExisting = parser.isSet(skipExisting);
    line.quiet = parser.isSet(quiet);
    line.verbose = parser.isSet(verbose);

    if (job.inputs.isEmpty())
        return usage(QStringLiteral("no input drawing given (see --help)"));
    if (job.listLayouts && parser.isSet(layout))
        return usage(QStringLiteral("--list-layouts converts nothing; leave out --layout"));
    const bool sheet = !job.settings.layout.isEmpty() &&
                       job.settings.layout.compare(QLatin1String("Model"), Qt::CaseInsensitive) != 0;
    if (sheet && (parser.isSet(size) || parser.isSet(maxSize)))
        return usage(QStringLiteral("--size and --max-size choose a multiplier for model space only; give a layout "
                                    "--multiplier instead"));
    if (job.settings.layout.compare(AllLayouts, Qt::CaseInsensitive) == 0 && job.output == StandardStream)
        return usage(QStringLiteral("--layout all writes several pictures; give --output FILE or --output-dir"));
    if (!job.output.isEmpty() && (job.inputs.size() > 1 || !job.outputDir.isEmpty()))
        return usage(QStringLiteral("--output takes a single input and no --output-dir; use --output-dir for several"));
    if (job.inputs.count(StandardStream) > 1)
        return usage(QStringLiteral("standard input (-) can be read only once"));
    if (job.inputs.contains(StandardStream) && job.output.isEmpty() && !job.listLayouts)
        return usage(QStringLiteral("a drawing from standard input needs --output FILE, or -o - for standard output"));
    if (!parseColour(parser.value(lineColour), job.settings.lineColor) ||
        !parseColour(parser.value(background), job.settings.backColor))
        return usage(QStringLiteral("colours are written #RRGGBB, for example #FF8000"));
    bool whole = false;
    job.jobs = parser.value(jobs).toInt(&whole);
    if (!whole || job.jobs < 1)
        return usage(QStringLiteral("--jobs takes a whole number of 1 or more, not \"%1\"").arg(parser.value(jobs)));
    if (job.listLayouts)
        job.jobs = 1; // the lists in the order of the inputs
    if (parser.isSet(size)) {
        if (!parseSize(parser.value(size), job.size))
            return usage(QStringLiteral("--size takes the picture's width and height in pixels, each 1 or more, as in "
                                        "800x600, not \"%1\"")
                             .arg(parser.value(size)));
        if (parser.isSet(multiplier))
            return usage(QStringLiteral("--size chooses the multiplier; leave out --multiplier, or use --max-size"));
    }
    if (parser.isSet(maxSize)) {
        job.maxSize = parser.value(maxSize).toInt(&whole);
        if (!whole || job.maxSize < 1)
            return usage(QStringLiteral("--max-size takes a whole number of pixels, 1 or more, not \"%1\"")
                             .arg(parser.value(maxSize)));
    }
    const QString colourChoice = parser.value(colours);
    if (colourChoice != QLatin1String("line") && colourChoice != QLatin1String("drawing"))
        return usage(QStringLiteral("--colors takes line or drawing, not \"%1\"").arg(colourChoice));
    job.settings.drawingColors = colourChoice == QLatin1String("drawing");

    const QString requested = parser.value(format);
    job.format = FormatFor(job.output, requested);
    if (job.format.isEmpty()) {
        const QString unknown = requested.isEmpty() ? QFileInfo(job.output).suffix() : requested;
        const QString place = requested.isEmpty() ? job.output + QStringLiteral(": ") : QString();
        return usage(QStringLiteral("%1unknown picture format \"%2\"; use one of %3%4")
                         .arg(place, unknown, formatList(),
                              requested.isEmpty() ? QStringLiteral(", or name one with --format") : QString()));
    }
    return line;
}
