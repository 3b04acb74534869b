#pragma once

#include "glyph.h"
#include "text_run.h"
#include "text_shapes.h"

#include <QTransform>

#include <vector>

class FontLibrary;

// One thing set on a line. Line coordinates are drawing units with the pen
// starting at x = 0 on the baseline y = 0, y up, before the text is aligned,
// mirrored or turned.
struct LineItem
{
    enum class Kind : quint8 {
        Glyph, // a glyph drawn with its pen at (x, y)
        Space, // a space: where a line may wrap
        Tab,   // room up to a tab stop
        Stack, // the room of a stacked text, whose parts and bar follow
        Bar,   // a stroke from (x, y) to (x + width, y + height)
    };
    Kind kind = Kind::Glyph;
    bool unit = true;             // false for a stacked text's parts, which go with the Stack before them
    quint8 lines = 0;             // UnderLine | OverLine | StrikeLine
    const Glyph *glyph = nullptr; // Glyph and Space
    double x = 0, y = 0;          // pen position, line units
    double width = 0;             // Glyph: glyph x scale (height x width factor); Bar: run in x
    double height = 0;            // Glyph: cap height; Bar: run in y
    double shear = 0;             // Glyph: tangent of the oblique angle
    double advance = 0;           // units: the room taken along the line
    double size = 0;              // units: the height of the run it comes from, for line spacing

    static constexpr quint8 UnderLine = 1, OverLine = 2, StrikeLine = 4;
};

// The items of one line (or one MTEXT paragraph) in the order they are set,
// each run's glyphs taken from the font its format names. Setting stops once
// the glyph budget, shared by all lines of an entity, is spent.
class TextLine
{
public:
    /// An empty line whose glyphs come from `fonts` and count against `glyphBudget`.
    TextLine(FontLibrary &fonts, qsizetype &glyphBudget) : m_fonts(fonts), m_budget(glyphBudget) {}

    /// Sets a Text, Stack or Tab run after what is set; ignores a LineBreak. Tab stops are every four
    /// times the tab's height, counted from the line's start.
    void add(const TextRun &run);

    /// The items set so far.
    const std::vector<LineItem> &items() const { return m_items; }

    /// Where the pen stands, line units.
    double pen() const { return m_pen; }

private:
    // Sets the glyphs of `text` from x on, on the baseline; returns where the pen ends.
    double setGlyphs(QStringView text, const TextFormat &format, double x, bool unit);
    void setStack(const TextRun &run);

    FontLibrary &m_fonts;
    qsizetype &m_budget;
    std::vector<LineItem> m_items;
    double m_pen = 0;
};

// A stretch [begin, end) of a line's items, as wrapping cuts them.
struct LineSpan
{
    qsizetype begin = 0, end = 0;
    double start = 0; // line units: the x where the stretch begins
    double width = 0; // line units: from `start` to the end of the last unit that is no space
    double size = 0;  // the largest run height in it, drawing units
};

/// The span of the items in [begin, end): its start, width and largest run height (`emptySize`
/// when it holds none).
LineSpan MeasureSpan(const std::vector<LineItem> &items, qsizetype begin, qsizetype end, double emptySize);

/// The lowest and highest y of the ink of the items, line units; {0, 0} when there is none.
std::pair<double, double> InkHeight(const std::vector<LineItem> &items);

/// Appends the glyphs of a span's items, placed, and their bars and under-, over- and strike-through lines
/// to `out`, with `toWorld` taking line units to the drawing.
void DrawSpan(const std::vector<LineItem> &items, const LineSpan &span, const QTransform &toWorld, TextShapes &out);
