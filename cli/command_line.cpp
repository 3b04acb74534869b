#include "command_line.h"

#include "numbers.h"
#include "picture_format.h"
#include "picture_output.h"
#include "picture_scale.h"
#include "readable_input.h"

#include <QColor>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cmath>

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

// Qt's parser errors ("Unknown option 'x'.") in the converter's form: lower case, no full stop.
QString parserError(QString text)
{
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text + QStringLiteral(" (see --help)");
}

// A setting's number: the text as the window takes it, `least` or more (more than `least` when `above`).
bool parseNumber(const QString &text, double least, bool above, double &value)
{
    return ParseSettingNumber(text, value) && std::isfinite(value) && (above ? value > least : value >= least);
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
                       "peak memory is about one picture per job, up to 256 MiB: larger BMP, PNG, TIFF and PPM "
                       "pictures are drawn and written in strips."));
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
    const QCommandLineOption dpi(QStringLiteral("dpi"),
                                 QStringLiteral("Pixels per inch of the drawing, in place of --multiplier: the picture "
                                                "records this resolution and prints at true size."),
                                 QStringLiteral("N"));
    const QCommandLineOption units(QStringLiteral("units"),
                                   QStringLiteral("The drawing's unit: %1 (default: its header's $INSUNITS, else "
                                                  "$MEASUREMENT, else mm).")
                                       .arg(UnitNames().join(QStringLiteral(", "))),
                                   QStringLiteral("UNIT"));
    const QCommandLineOption plotScale(QStringLiteral("scale"),
                                       QStringLiteral("Plot scale on top of --dpi or the multiplier, given or default: "
                                                      "1:50 draws the drawing 50 times smaller (1:1)."),
                                       QStringLiteral("1:K|K:1"));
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
    const QCommandLineOption linetypes(QStringLiteral("linetypes"),
                                       QStringLiteral("on: lines in their linetypes, dashed and dotted; off: every line "
                                                      "continuous (on)."),
                                       QStringLiteral("on|off"), QStringLiteral("on"));
    const QCommandLineOption lineWeights(QStringLiteral("lineweights"),
                                         QStringLiteral("on: lines as wide as their lineweights, in millimetres at the "
                                                        "multiplier's pixels per drawing unit; off: at the draw "
                                                        "width; auto: as the drawing shows them ($LWDISPLAY) (auto)."),
                                         QStringLiteral("auto|on|off"), QStringLiteral("auto"));
    const QCommandLineOption quality(QStringLiteral("quality"),
                                     QStringLiteral("JPEG and WebP quality, 0 to 100 (JPEG 75; WebP 100, which is "
                                                    "lossless)."),
                                     QStringLiteral("N"));
    const QCommandLineOption monochrome(QStringLiteral("monochrome"),
                                        QStringLiteral("A 1-bit picture (BMP, PNG or TIFF) of the background and "
                                                       "the line colour; with --colors drawing, 8-bit, a palette of "
                                                       "the background and the 255 DXF colours."));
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
                                                    "drawing unit it assumed and the dpi, the multiplier --size or "
                                                    "--max-size chose, and what was not drawn."));
    const QCommandLineOption layout(QStringLiteral("layout"),
                                    QStringLiteral("Draws the paper-space layout NAME (any case) as it is plotted, the "
                                                   "multiplier in pixels per paper unit; all: one picture per layout, "
                                                   "named OUTPUT-NAME.EXT (Model: model space, as without it)."),
                                    QStringLiteral("NAME"));
    const QCommandLineOption listLayouts(QStringLiteral("list-layouts"),
                                         QStringLiteral("Prints each input's layout names, one a line, Model first (with "
                                                        "several inputs, each line starts with INPUT: ), and converts "
                                                        "nothing."));
    parser.addOptions({help, version, output, outputDir, format, multiplier, dpi, units, plotScale, width, margin,
                       lineColour, background, fit, size, maxSize, colours, monochrome, linetypes, lineWeights, quality,
                       layout, listLayouts, jobs, skipExisting, quiet, verbose});
    parser.addPositionalArgument(QStringLiteral("INPUT.dxf"), QStringLiteral("Drawings to convert; - reads standard input."),
                                 QStringLiteral("INPUT.dxf..."));

    if (!parser.parse(arguments))
        return usage(parserError(parser.errorText()));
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
    for (const QCommandLineOption *named : {&output, &outputDir, &format})
        if (parser.isSet(*named) && parser.value(*named).isEmpty())
            return usage(QStringLiteral("--%1 takes a name, not an empty text").arg(named->names().constLast()));
    double number = 0;
    if (!parseNumber(job.settings.multiplier, 0, true, number))
        return usage(QStringLiteral("--multiplier takes a number greater than 0, not \"%1\"").arg(job.settings.multiplier));
    if (!parseNumber(job.settings.drawWidth, 0, false, number) || RoundHalfEven(number) < 1 ||
        RoundHalfEven(number) > 32767)
        return usage(QStringLiteral("--width takes a number of pixels from 1 to 32767, not \"%1\"").arg(job.settings.drawWidth));
    if (!parseNumber(job.settings.margin, 0, false, number))
        return usage(QStringLiteral("--margin takes a number of per cent, 0 or more, not \"%1\"").arg(job.settings.margin));
    if (job.listLayouts && parser.isSet(layout))
        return usage(QStringLiteral("--list-layouts converts nothing; leave out --layout"));
    const bool sheet = !job.settings.layout.isEmpty() &&
                       job.settings.layout.compare(QLatin1String("Model"), Qt::CaseInsensitive) != 0;
    if (sheet && parser.isSet(plotScale))
        return usage(QStringLiteral("--scale is for model space only: a layout is plotted at its own print scale; "
                                    "give it --dpi, --multiplier, --size or --max-size instead"));
    if (job.settings.layout.compare(AllLayouts, Qt::CaseInsensitive) == 0 && job.output == StandardStream)
        return usage(QStringLiteral("--layout all writes several pictures; give --output FILE or --output-dir"));
    if (!job.output.isEmpty() && (job.inputs.size() > 1 || !job.outputDir.isEmpty()))
        return usage(QStringLiteral("--output takes a single input and no --output-dir; use --output-dir for several"));
    if (job.inputs.count(StandardStream) > 1)
        return usage(QStringLiteral("standard input (-) can be read only once"));
    for (const QString &input : std::as_const(job.inputs))
        if (job.output.isEmpty() && !job.listLayouts && StreamDescriptor(input) >= 0)
            return usage(QStringLiteral("a drawing from %1 needs --output FILE, or -o - for standard output")
                             .arg(input == StandardStream ? QStringLiteral("standard input") : input));
    if (!parseColour(parser.value(lineColour), job.settings.lineColor) ||
        !parseColour(parser.value(background), job.settings.backColor))
        return usage(QStringLiteral("colours are written #RRGGBB, for example #FF8000"));
    bool whole = false;
    job.jobs = parser.value(jobs).toInt(&whole);
    if (!whole || job.jobs < 1)
        return usage(QStringLiteral("--jobs takes a whole number of 1 or more, not \"%1\"").arg(parser.value(jobs)));
    if (parser.isSet(dpi)) {
        if (parser.isSet(multiplier))
            return usage(QStringLiteral("--dpi and --multiplier both set the scale; give one of them"));
        double value = 0;
        if (!ParseSettingNumber(parser.value(dpi), value) || !(value > 0) || !std::isfinite(value))
            return usage(QStringLiteral("--dpi takes a number of pixels per inch greater than 0, not \"%1\"")
                             .arg(parser.value(dpi)));
        job.settings.dpi = parser.value(dpi);
    }
    if (parser.isSet(units)) {
        if (!UnitNamed(parser.value(units)))
            return usage(QStringLiteral("--units takes one of %1, not \"%2\"")
                             .arg(UnitNames().join(QStringLiteral(", ")), parser.value(units)));
        job.settings.units = parser.value(units);
    }
    if (parser.isSet(plotScale)) {
        double value = 0;
        if (!ParsePlotScale(parser.value(plotScale), value))
            return usage(QStringLiteral("--scale takes a plot scale such as 1:50 or 2:1, with numbers greater than 0, "
                                        "not \"%1\"")
                             .arg(parser.value(plotScale)));
        job.settings.plotScale = parser.value(plotScale);
    }
    if (job.listLayouts)
        job.jobs = 1; // the lists in the order of the inputs
    if (parser.isSet(size)) {
        if (!parseSize(parser.value(size), job.size))
            return usage(QStringLiteral("--size takes the picture's width and height in pixels, each 1 or more, as in "
                                        "800x600, not \"%1\"")
                             .arg(parser.value(size)));
        if (parser.isSet(multiplier) || parser.isSet(dpi) || parser.isSet(plotScale))
            return usage(QStringLiteral("--size chooses the multiplier; leave out --multiplier, --dpi and --scale, or "
                                        "use --max-size"));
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
    const QString linetypeChoice = parser.value(linetypes);
    if (linetypeChoice != QLatin1String("on") && linetypeChoice != QLatin1String("off"))
        return usage(QStringLiteral("--linetypes takes on or off, not \"%1\"").arg(linetypeChoice));
    job.settings.linetypes = linetypeChoice == QLatin1String("on");
    const QString weightChoice = parser.value(lineWeights);
    if (weightChoice == QLatin1String("on"))
        job.settings.lineWeights = DrawingSettings::LineWeights::On;
    else if (weightChoice == QLatin1String("off"))
        job.settings.lineWeights = DrawingSettings::LineWeights::Off;
    else if (weightChoice == QLatin1String("auto"))
        job.settings.lineWeights = DrawingSettings::LineWeights::Auto;
    else
        return usage(QStringLiteral("--lineweights takes auto, on or off, not \"%1\"").arg(weightChoice));

    const QString requested = parser.value(format);
    job.format = FormatFor(job.output, requested);
    if (job.format.isEmpty()) {
        const QString unknown = requested.isEmpty() ? QFileInfo(job.output).suffix() : requested;
        const QString place = requested.isEmpty() ? job.output + QStringLiteral(": ") : QString();
        return usage(QStringLiteral("%1unknown picture format \"%2\"; use one of %3%4")
                         .arg(place, unknown, formatList(),
                              requested.isEmpty() ? QStringLiteral(", or name one with --format") : QString()));
    }
    job.quality = DefaultQuality(job.format);
    if (parser.isSet(quality)) {
        if (!TakesQuality(job.format))
            return usage(QStringLiteral("--quality is for JPEG and WebP pictures, not %1").arg(FormatTitle(job.format)));
        job.quality = parser.value(quality).toInt(&whole);
        if (!whole || job.quality < 0 || job.quality > 100)
            return usage(QStringLiteral("--quality takes a whole number from 0 to 100, not \"%1\"").arg(parser.value(quality)));
    }
    job.monochrome = parser.isSet(monochrome);
    static const QStringList paletteFormats = {QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("tif"),
                                               QStringLiteral("tiff")};
    if (job.monochrome && !paletteFormats.contains(job.format))
        return usage(QStringLiteral("--monochrome makes BMP, PNG or TIFF pictures, not %1").arg(job.format.toUpper()));
    return line;
}
