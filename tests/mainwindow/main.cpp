/*
 * Runs the main window tests headless, with Qt's standard paths in test mode so they stay out of
 * the user's own locations.
 */
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Widgets need a platform, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // QApplication removes its own options from argc and argv before Google Test parses the rest.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantorel-mainwindow-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
