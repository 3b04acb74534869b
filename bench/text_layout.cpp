// Lays out 100,000 TEXT entities, fed pair by pair as an entity handler
// would, in a shape font and in a TrueType font, and prints the time per
// entity; then the same with a new font library for every entity, which
// builds every glyph again, to show what the glyph cache saves.
//
//   vantorel-text-bench [--entities N]

#include "text_entity.h"
#include "text_layout.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// The code-value pairs of the i-th entity: a short label such as CAD drawings are full of.
TextEntity entity(int i)
{
    TextEntity text;
    const std::string x = std::to_string(i % 1000 * 7.5), y = std::to_string(i / 1000 * 4.0);
    const std::string label = "P-" + std::to_string(i) + " %%c12 H7";
    const std::pair<int, const char *> pairs[] = {{10, x.c_str()}, {20, y.c_str()}, {40, "2.5"}, {1, label.c_str()},
                                                  {50, i % 2 ? "0" : "90"}, {72, "1"}, {11, x.c_str()}, {21, y.c_str()}};
    for (const auto &[code, value] : pairs)
        text.take(code, value);
    return text;
}

// Seconds to lay out `count` entities in `style`; `fresh` builds a new library for each.
double run(int count, const TextStyle &style, bool fresh, std::size_t &shapes)
{
    FontLibrary shared;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        if (fresh) {
            FontLibrary own;
            shapes += LayoutText(entity(i), style, own).glyphs.size();
        } else {
            const TextShapes laid = LayoutText(entity(i), style, shared);
            shapes += laid.glyphs.size() + laid.lines.size();
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main(int argc, char *argv[])
{
    int count = 100000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--entities") == 0 && i + 1 < argc)
            count = std::atoi(argv[++i]);
        else
            return std::fprintf(stderr, "usage: vantorel-text-bench [--entities N]\n"), 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // TrueType outlines need a QGuiApplication, not a screen
    QGuiApplication app(argc, argv);

    std::size_t shapes = 0; // printed, so that the work cannot be dropped
    TextStyle simplex, arial;
    simplex.fontFile = "romans.shx";
    arial.fontFile = "arial.ttf";
    const int cold = std::max(1, count / 100);
    const double s = run(count, simplex, false, shapes);
    const double a = run(count, arial, false, shapes);
    const double c = run(cold, simplex, true, shapes);
    std::printf("%d TEXT entities, simplex:  %.3f s (%.2f us each)\n", count, s, s / count * 1e6);
    std::printf("%d TEXT entities, Arial:    %.3f s (%.2f us each)\n", count, a, a / count * 1e6);
    std::printf("%d TEXT entities, no cache: %.3f s (%.2f us each)\n", cold, c, c / cold * 1e6);
    std::printf("(%zu shapes)\n", shapes);
    return 0;
}
