#include "main_window.h"
#include "main_window_rules.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantorel"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vantorel/vantorel.png")));

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate("main", "Turns a DXF drawing into a BMP picture."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("drawing"), QCoreApplication::translate("main", "A DXF drawing to open."),
                                 QStringLiteral("[DRAWING.dxf]"));
    parser.process(app);

    MainWindow window;
    window.load();
    window.show();
    // Opened once the window is on screen, so that the conversion shows its progress over it.
    if (const QString drawing = StartUpDrawing(parser.positionalArguments()); !drawing.isEmpty())
        QTimer::singleShot(0, &window, [&window, drawing] { window.openFile(drawing); });
    return app.exec();
}
