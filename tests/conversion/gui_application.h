#pragma once

#include <QGuiApplication>

#include <memory>

// TrueType outlines come through the platform's font database, which needs a
// QGuiApplication; the conversion tests' main makes none. The text tests that
// draw TrueType fonts start one on the offscreen platform, once per process.
inline void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 3;
    static char name[] = "conversion_tests", option[] = "-platform", platform[] = "offscreen";
    static char *argv[] = {name, option, platform, nullptr};
    static const std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}
