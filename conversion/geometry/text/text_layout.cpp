#include "text_layout.h"

#include "mtext_codes.h"
#include "percent_codes.h"
#include "text_limits.h"
#include "text_line.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Baselines of MTEXT lines lie 5/3 of the line's height apart, times the spacing factor.
constexpr double LineSpacing = 5.0 / 3.0;
constexpr double MinSpacingFactor = 0.25, MaxSpacingFactor = 4;

// The format a text starts in: its style's font, and the sizes that the entity does not set itself.
TextFormat startFormat(const TextStyle &style, double height, double widthFactor, double obliqueDegrees)
{
    TextFormat format;
    format.font = QString::fromUtf8(style.fontFile);
    format.height = height;
    format.widthFactor = LimitWidthFactor(widthFactor);
    format.obliqueDegrees = LimitOblique(obliqueDegrees);
    return format;
}

// The entity's height, or the style's fixed one where the entity has none.
double textHeight(double height, const TextStyle &style) { return LimitSize(height > 0 ? height : style.fixedHeight); }

// Shapes whose numbers ran out of the double range are dropped whole. Each
// point is checked (a box would pass over a NaN), unless the map is too
// small for any point of the glyph's box to overflow.
TextShapes finite(TextShapes shapes)
{
    auto finitePoints = [](const QPolygonF &points, const QTransform &t) {
        return std::all_of(points.begin(), points.end(), [&t](const QPointF &p) {
            return std::isfinite(t.m11() * p.x() + t.m21() * p.y() + t.dx()) &&
                   std::isfinite(t.m12() * p.x() + t.m22() * p.y() + t.dy());
        });
    };
    auto finiteGlyph = [&](const PlacedGlyph &g) {
        const QTransform &t = g.place;
        const QRectF &box = g.glyph->bounds;
        const double reach = std::max({std::abs(box.left()), std::abs(box.right()), std::abs(box.top()),
                                       std::abs(box.bottom())});
        const double scale = std::max({std::abs(t.m11()), std::abs(t.m12()), std::abs(t.m21()), std::abs(t.m22())});
        if (reach < 1e100 && scale < 1e100 && std::abs(t.dx()) < 1e300 && std::abs(t.dy()) < 1e300)
            return true;
        return finitePoints(g.glyph->hull, t);
    };
    const bool ok = std::all_of(shapes.glyphs.begin(), shapes.glyphs.end(), finiteGlyph) &&
                    std::all_of(shapes.lines.begin(), shapes.lines.end(),
                                [&](const QPolygonF &line) { return finitePoints(line, QTransform()); });
    if (!ok)
        shapes.clear();
    return shapes;
}

// Draws a line stretched to `box` by widening its spaces between words alike; as it is when it has none.
void drawJustified(const std::vector<LineItem> &items, const LineSpan &line, double box, const QTransform &toWorld,
                   TextShapes &out)
{
    std::vector<LineItem> spread(items.begin() + line.begin, items.begin() + line.end);
    const double end = line.start + line.width; // where the last unit that is no space ends
    int gaps = 0;
    for (const LineItem &item : spread)
        gaps += item.unit && item.kind == LineItem::Kind::Space && item.x > line.start && item.x < end;
    const double extra = box - line.width;
    if (gaps > 0 && extra > 0) {
        const double each = extra / gaps;
        double by = 0;
        for (LineItem &item : spread) {
            if (item.unit && item.kind == LineItem::Kind::Space && item.x > line.start && item.x < end) {
                item.advance += each;
                item.x += by;
                by += each;
            } else {
                item.x += by;
            }
        }
    }
    LineSpan whole = line;
    whole.begin = 0;
    whole.end = qsizetype(spread.size());
    DrawSpan(spread, whole, toWorld, out);
}

// Cuts a paragraph into lines at the last space before a unit that would reach past `width`
// (none when `width` is 0); a word longer than the width keeps a line of its own.
void wrap(const std::vector<LineItem> &items, double width, double emptySize, std::vector<LineSpan> &lines)
{
    const qsizetype count = qsizetype(items.size());
    qsizetype begin = 0, space = -1;
    double start = 0;
    bool word = false;
    for (qsizetype i = 0; i < count; ++i) {
        const LineItem &item = items[std::size_t(i)];
        if (!item.unit)
            continue;
        if (item.kind == LineItem::Kind::Space) {
            if (word)
                space = i;
            continue;
        }
        if (width > 0 && space >= begin && item.x + item.advance - start > width) {
            lines.push_back(MeasureSpan(items, begin, space, emptySize));
            begin = space + 1;
            start = items[std::size_t(begin)].x;
            space = -1;
        }
        word = true;
    }
    lines.push_back(MeasureSpan(items, begin, count, emptySize));
}
} // namespace

TextShapes LayoutText(const SingleLineText &text, const TextStyle &style, FontLibrary &fonts)
{
    TextShapes out;
    const double height = textHeight(text.height, style);
    if (!text.visible() || !(height > 0))
        return out;
    const TextFormat format = startFormat(style, height, text.widthFactor.value_or(style.widthFactor),
                                          text.obliqueDegrees.value_or(style.obliqueDegrees));
    qsizetype budget = MaxGlyphsPerText;
    TextLine line(fonts, budget);
    for (const TextRun &run : ParseTextCodes(text.text(), format))
        line.add(run);
    const std::vector<LineItem> &items = line.items();
    if (items.empty())
        return out;
    const double width = line.pen();

    int horizontal = text.horizontal;
    int vertical = text.vertical;
    QPointF anchor = text.insertion;
    double angle = text.rotationDegrees * std::numbers::pi / 180;
    double stretchX = 1, stretchY = 1;
    if (horizontal == 3 || horizontal == 5) {
        // Aligned scales the whole text, fit only its width, to run from the first point to the second.
        const QPointF run = text.alignment.value_or(text.insertion) - text.insertion;
        const double length = std::hypot(run.x(), run.y());
        if (length > 0 && width > 0) {
            angle = std::atan2(run.y(), run.x());
            stretchX = length / width;
            stretchY = horizontal == 3 ? stretchX : 1;
        }
        horizontal = 0;
        vertical = 0;
    } else if ((horizontal != 0 || vertical != 0) && text.alignment) {
        anchor = *text.alignment;
    }

    double dx = 0, dy = 0;
    if (horizontal == 1 || horizontal == 4)
        dx = -width / 2;
    else if (horizontal == 2)
        dx = -width;
    if (vertical == 1)
        dy = fonts.font(format).descent() * height;
    else if (vertical == 2)
        dy = -height / 2;
    else if (vertical == 3)
        dy = -height;
    else if (horizontal == 4) {
        const auto [low, high] = InkHeight(items);
        dy = -(low + high) / 2;
    }

    const int generation = text.generation.value_or(style.generation);
    QTransform toWorld = QTransform::fromTranslate(dx, dy);
    toWorld *= QTransform::fromScale(stretchX * (generation & 2 ? -1 : 1), stretchY * (generation & 4 ? -1 : 1));
    toWorld *= QTransform().rotateRadians(std::isfinite(angle) ? angle : 0);
    toWorld *= QTransform::fromTranslate(anchor.x(), anchor.y());
    if (text.extrusion.mirrors())
        toWorld *= QTransform::fromScale(-1, 1); // the entity's plane seen from below: its x runs the other way
    DrawSpan(items, MeasureSpan(items, 0, qsizetype(items.size()), height), toWorld, out);
    return finite(std::move(out));
}

TextShapes LayoutMText(const MultiLineText &text, const TextStyle &style, FontLibrary &fonts)
{
    TextShapes out;
    const double height = textHeight(text.height, style);
    if (!(height > 0))
        return out;
    const TextFormat format = startFormat(style, height, style.widthFactor, style.obliqueDegrees);
    const double width = text.referenceWidth > 0 ? LimitSize(text.referenceWidth) : 0;

    // Paragraph by paragraph: set, then wrap into lines.
    qsizetype budget = MaxGlyphsPerText;
    std::vector<TextLine> paragraphs;
    std::vector<LineSpan> lines;
    std::vector<std::size_t> lineParagraph; // which paragraph each line's items are in
    std::vector<char> alignments;           // each paragraph's alignment: its last run's \pq
    double paragraphSize = height;
    auto finish = [&] {
        wrap(paragraphs.back().items(), width, paragraphSize, lines);
        lineParagraph.resize(lines.size(), paragraphs.size() - 1);
    };
    paragraphs.emplace_back(fonts, budget);
    alignments.push_back(format.paragraph);
    for (const TextRun &run : ParseMTextCodes(text.text(), format)) {
        if (run.kind != TextRun::Kind::LineBreak) {
            paragraphs.back().add(run);
            alignments.back() = run.format.paragraph;
            continue;
        }
        if (budget <= 0)
            break;
        --budget; // a paragraph counts as a glyph, so that a text of breaks is bounded too
        finish();
        paragraphSize = run.format.height;
        paragraphs.emplace_back(fonts, budget);
        alignments.push_back(run.format.paragraph);
    }
    finish();

    const double spacing = text.lineSpacing > 0 ? std::clamp(text.lineSpacing, MinSpacingFactor, MaxSpacingFactor) : 1;
    std::vector<double> baselines(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        baselines[i] = i == 0 ? -lines[0].size : baselines[i - 1] - LineSpacing * spacing * lines[i].size;

    const int attachment = text.attachment >= 1 && text.attachment <= 9 ? text.attachment : 1;
    const int column = (attachment - 1) % 3, row = (attachment - 1) / 3;
    const double lift = row == 0 ? 0 : row == 1 ? -baselines.back() / 2 : -baselines.back();

    double angle =
        std::isfinite(text.rotationDegrees) ? std::fmod(text.rotationDegrees, 360) * std::numbers::pi / 180 : 0;
    if (text.direction && (text.direction->x() != 0 || text.direction->y() != 0))
        angle = std::atan2(text.direction->y(), text.direction->x());
    QTransform frame;
    if (text.extrusion.mirrors())
        frame = QTransform::fromScale(1, -1); // seen from below, the text's y runs down the drawing
    frame *= QTransform().rotateRadians(angle);
    frame *= QTransform::fromTranslate(text.insertion.x(), text.insertion.y());

    // The lines stand in a box as wide as the reference width (without one, the widest line) that the
    // attachment places; each paragraph is aligned in it as its \pq code says, else as the attachment is.
    double box = width;
    if (!(box > 0))
        for (const LineSpan &line : lines)
            box = std::max(box, line.width);
    const double boxLeft = column == 1 ? -box / 2 : column == 2 ? -box : 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineSpan &line = lines[i];
        const char align = alignments[lineParagraph[i]];
        const int place = align == 'c' ? 1 : align == 'r' ? 2 : align != 0 ? 0 : column;
        const double shift =
            -line.start + boxLeft + (place == 1 ? (box - line.width) / 2 : place == 2 ? box - line.width : 0);
        const QTransform toWorld = QTransform::fromTranslate(shift, baselines[i] + lift) * frame;
        const std::vector<LineItem> &items = paragraphs[lineParagraph[i]].items();
        const bool lastOfParagraph = i + 1 == lines.size() || lineParagraph[i + 1] != lineParagraph[i];
        if ((align == 'j' && !lastOfParagraph) || align == 'd')
            drawJustified(items, line, box, toWorld, out);
        else
            DrawSpan(items, line, toWorld, out);
    }
    return finite(std::move(out));
}
