#include "batch_converter.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cstdio>

namespace {
constexpr int Usage = 2;

void say(const QString &line) { std::fprintf(stderr, "vantorel-convert: %s\n", qUtf8Printable(line)); }

// "#RRGGBB" as the canvas's 0x00BBGGRR colour.
bool parseColour(const QString &text, Rgb &colour)
{
    static const QRegularExpression form(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    const uint rgb = match.captured(1).toUInt(nullptr, 16);
    colour = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return true;
}
} // namespace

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

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Converts DXF drawings to BMP (or PNG) pictures."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Picture file for a single input (.bmp, or .png)."), QStringLiteral("FILE"));
    const QCommandLineOption outputDir({QStringLiteral("d"), QStringLiteral("output-dir")},
                                       QStringLiteral("Folder for the pictures of all inputs."), QStringLiteral("DIR"));
    const QCommandLineOption multiplier({QStringLiteral("m"), QStringLiteral("multiplier")},
                                        QStringLiteral("Pixels per drawing unit."), QStringLiteral("N"),
                                        QStringLiteral("17.8"));
    const QCommandLineOption width({QStringLiteral("w"), QStringLiteral("width")},
                                   QStringLiteral("Draw width in pixels."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption margin(QStringLiteral("margin"), QStringLiteral("Margin in per cent of the picture size."),
                                    QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption lineColour(QStringLiteral("line-color"), QStringLiteral("Line colour."),
                                        QStringLiteral("#RRGGBB"), QStringLiteral("#FFFFFF"));
    const QCommandLineOption background(QStringLiteral("background"), QStringLiteral("Background colour."),
                                        QStringLiteral("#RRGGBB"), QStringLiteral("#000000"));
    const QCommandLineOption fit(QStringLiteral("fit"),
                                 QStringLiteral("Crop the picture to the drawing's extents (and the margin around them)."));
    parser.addOptions({output, outputDir, multiplier, width, margin, lineColour, background, fit});
    parser.addPositionalArgument(QStringLiteral("INPUT.dxf"), QStringLiteral("Drawings to convert."),
                                 QStringLiteral("INPUT.dxf..."));

    if (!parser.parse(QCoreApplication::arguments())) {
        say(parser.errorText());
        return Usage;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();

    BatchJob job;
    job.inputs = parser.positionalArguments();
    job.output = parser.value(output);
    job.outputDir = parser.value(outputDir);
    job.settings.multiplier = parser.value(multiplier);
    job.settings.drawWidth = parser.value(width);
    job.settings.margin = parser.value(margin);
    job.settings.fit = parser.isSet(fit);
    if (job.inputs.isEmpty()) {
        say(QStringLiteral("no input drawing given (see --help)"));
        return Usage;
    }
    if (!job.output.isEmpty() && (job.inputs.size() > 1 || !job.outputDir.isEmpty())) {
        say(QStringLiteral("--output takes a single input and no --output-dir; use --output-dir for several"));
        return Usage;
    }
    if (!parseColour(parser.value(lineColour), job.settings.lineColor) ||
        !parseColour(parser.value(background), job.settings.backColor)) {
        say(QStringLiteral("colours are written #RRGGBB, for example #FF8000"));
        return Usage;
    }
    return RunBatch(job, say) ? 0 : 1;
}
