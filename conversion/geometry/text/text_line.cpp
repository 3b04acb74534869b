#include "text_line.h"

#include "affine.h"
#include "font_library.h"
#include "text_limits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Stacked text: each part at 60 % of the height, over and under a bar a little below the middle.
constexpr double StackPart = 0.6;
constexpr double StackBar = 0.45;   // bar height over the baseline, in heights
constexpr double StackGap = 0.1;    // between the bar and each part, in heights
constexpr double SlashRun = 0.35;   // how far a diagonal fraction's slash leans, in heights
constexpr double TabStop = 4;       // tab stops every so many heights

// Where a line runs, in heights over the baseline.
struct LineKind
{
    quint8 bit;
    double y;
};
constexpr LineKind LineKinds[] = {{LineItem::UnderLine, -0.2}, {LineItem::OverLine, 1.2}, {LineItem::StrikeLine, 0.5}};

quint8 linesOf(const TextFormat &format)
{
    return quint8((format.underline ? LineItem::UnderLine : 0) | (format.overline ? LineItem::OverLine : 0) |
                  (format.strike ? LineItem::StrikeLine : 0));
}

double shearOf(const TextFormat &format) { return std::tan(format.obliqueDegrees * std::numbers::pi / 180); }

// Room for `more` elements at once, growing geometrically, as a run or a line is added to what is set.
template <typename T>
void reserveMore(std::vector<T> &v, std::size_t more)
{
    if (v.capacity() - v.size() < more)
        v.reserve(std::max(v.size() + more, 2 * v.capacity()));
}
} // namespace

void TextLine::add(const TextRun &run)
{
    switch (run.kind) {
    case TextRun::Kind::Text:
        m_pen = setGlyphs(run.text, run.format, m_pen, true);
        break;
    case TextRun::Kind::Tab: {
        if (m_budget <= 0)
            break;
        --m_budget;
        const double stop = TabStop * run.format.height;
        const double next = stop > 0 ? (std::floor(m_pen / stop) + 1) * stop : m_pen;
        LineItem tab;
        tab.kind = LineItem::Kind::Tab;
        tab.lines = linesOf(run.format);
        tab.x = m_pen;
        tab.advance = next - m_pen;
        tab.size = run.format.height;
        m_items.push_back(tab);
        m_pen = next;
        break;
    }
    case TextRun::Kind::Stack:
        setStack(run);
        break;
    case TextRun::Kind::LineBreak:
        break;
    }
}

double TextLine::setGlyphs(QStringView text, const TextFormat &format, double x, bool unit)
{
    TextFont &font = m_fonts.font(format);
    LineItem item;
    item.unit = unit;
    item.lines = unit ? linesOf(format) : 0;
    item.height = format.height;
    item.width = format.height * format.widthFactor;
    item.shear = shearOf(format);
    item.size = format.height;
    reserveMore(m_items, std::size_t(std::min(text.size(), m_budget)));
    for (qsizetype i = 0; i < text.size() && m_budget > 0; ++i, --m_budget) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        item.glyph = &font.glyph(c);
        item.kind = c == U' ' ? LineItem::Kind::Space : LineItem::Kind::Glyph;
        item.x = x;
        item.advance = item.glyph->advance * item.width;
        m_items.push_back(item);
        x += item.advance;
    }
    return x;
}

// The Stack item takes the room and wraps as one; the parts and the bar follow it.
void TextLine::setStack(const TextRun &run)
{
    if (m_budget <= 0)
        return;
    --m_budget; // the room counts, so that empty stacks are bounded too
    const double h = run.format.height;
    TextFormat part = run.format;
    part.height = h * StackPart;
    LineItem room;
    room.kind = LineItem::Kind::Stack;
    room.lines = linesOf(run.format);
    room.x = m_pen;
    room.size = h;
    const std::size_t at = m_items.size();
    m_items.push_back(room);

    // Set both parts at the pen first, to learn their widths, then move them into place.
    const std::size_t upperAt = m_items.size();
    const double upperWidth = setGlyphs(run.text, part, m_pen, false) - m_pen;
    const std::size_t lowerAt = m_items.size();
    const double lowerWidth = setGlyphs(run.lower, part, m_pen, false) - m_pen;
    auto place = [this](std::size_t from, std::size_t to, double dx, double y) {
        for (std::size_t i = from; i < to; ++i) {
            m_items[i].x += dx;
            m_items[i].y = y;
        }
    };
    LineItem bar;
    bar.kind = LineItem::Kind::Bar;
    bar.unit = false;
    double width = std::max(upperWidth, lowerWidth);
    if (run.stack == '#') {
        place(upperAt, lowerAt, 0, h * (1 - StackPart));
        place(lowerAt, m_items.size(), upperWidth + h * SlashRun, 0);
        bar.x = m_pen + upperWidth;
        bar.width = h * SlashRun;
        bar.height = h;
        width = upperWidth + h * SlashRun + lowerWidth;
    } else {
        const bool centred = run.stack == '/';
        place(upperAt, lowerAt, centred ? (width - upperWidth) / 2 : 0, h * (StackBar + StackGap));
        place(lowerAt, m_items.size(), centred ? (width - lowerWidth) / 2 : 0, h * (StackBar - StackGap - StackPart));
        bar.x = m_pen;
        bar.y = h * StackBar;
        bar.width = width;
    }
    if (run.stack != '^')
        m_items.push_back(bar);
    m_items[at].advance = width;
    m_pen += width;
}

LineSpan MeasureSpan(const std::vector<LineItem> &items, qsizetype begin, qsizetype end, double emptySize)
{
    LineSpan span{begin, end, begin < end ? items[std::size_t(begin)].x : 0, 0, 0};
    for (qsizetype i = begin; i < end; ++i) {
        const LineItem &item = items[std::size_t(i)];
        if (!item.unit)
            continue;
        span.size = std::max(span.size, item.size);
        if (item.kind != LineItem::Kind::Space)
            span.width = std::max(span.width, item.x + item.advance - span.start);
    }
    if (span.size <= 0)
        span.size = emptySize;
    return span;
}

std::pair<double, double> InkHeight(const std::vector<LineItem> &items)
{
    double low = 0, high = 0;
    bool any = false;
    auto take = [&](double a, double b) {
        low = any ? std::min({low, a, b}) : std::min(a, b);
        high = any ? std::max({high, a, b}) : std::max(a, b);
        any = true;
    };
    for (const LineItem &item : items) {
        if (item.kind == LineItem::Kind::Bar)
            take(item.y, item.y + item.height);
        else if (item.kind == LineItem::Kind::Glyph && !(item.glyph->strokes.empty() && item.glyph->outline.isEmpty()))
            take(item.y + item.glyph->bounds.top() * item.height, item.y + item.glyph->bounds.bottom() * item.height);
    }
    return {low, high};
}

void DrawSpan(const std::vector<LineItem> &items, const LineSpan &span, const QTransform &toWorld, TextShapes &out)
{
    reserveMore(out.glyphs, std::size_t(span.end - span.begin));
    for (qsizetype i = span.begin; i < span.end; ++i) {
        const LineItem &item = items[std::size_t(i)];
        if (item.kind == LineItem::Kind::Bar) {
            out.lines.push_back(toWorld.map(QPolygonF({QPointF(item.x, item.y),
                                                       QPointF(item.x + item.width, item.y + item.height)})));
            continue;
        }
        if (item.kind != LineItem::Kind::Glyph)
            continue;
        const Glyph &glyph = *item.glyph;
        if (glyph.strokes.empty() && glyph.outline.isEmpty())
            continue;
        // Font units to line units: scaled, slanted by the oblique angle, moved to the pen.
        out.glyphs.push_back(
            {&glyph, AffineProduct(QTransform(item.width, 0, item.height * item.shear, item.height, item.x, item.y),
                                   toWorld)});
    }
    // Each line kind runs unbroken over neighbouring items that carry it at the same height.
    for (const LineKind &kind : LineKinds) {
        double from = 0, to = 0, y = 0;
        bool open = false;
        auto close = [&] {
            if (open)
                out.lines.push_back(toWorld.map(QPolygonF({QPointF(from, y), QPointF(to, y)})));
            open = false;
        };
        for (qsizetype i = span.begin; i < span.end; ++i) {
            const LineItem &item = items[std::size_t(i)];
            if (!item.unit || !(item.lines & kind.bit)) {
                close();
                continue;
            }
            const double itemY = item.y + kind.y * item.size;
            if (open && itemY == y && item.x <= to + 1e-9 * item.size) {
                to = std::max(to, item.x + item.advance);
                continue;
            }
            close();
            from = item.x;
            to = item.x + item.advance;
            y = itemY;
            open = true;
        }
        close();
    }
}
