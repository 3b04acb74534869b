#include "text_font.h"

#include <QChar>
#include <QString>

#include <cmath>
#include <numbers>

namespace {
constexpr double DefaultSpace = 0.75; // font units

QPolygonF circle(QPointF centre, double radius, int sides)
{
    QPolygonF ring;
    for (int i = 0; i <= sides; ++i) {
        const double a = 2 * std::numbers::pi * i / sides;
        ring.append(centre + QPointF(radius * std::cos(a), radius * std::sin(a)));
    }
    return ring;
}

// A straight stroke. (A braced pair of points would read as a QRectF as readily as as a polygon.)
QPolygonF segment(QPointF a, QPointF b) { return QPolygonF(QList<QPointF>{a, b}); }

Glyph strokeGlyph(std::vector<QPolygonF> strokes, double advance)
{
    Glyph glyph;
    glyph.strokes = std::move(strokes);
    glyph.advance = advance;
    glyph.updateBounds();
    return glyph;
}

// The drawing symbols of the %% codes, single-stroke, for fonts that lack them.
std::optional<Glyph> symbol(char32_t c)
{
    switch (c) {
    case U'\u00B0': // degree
        return strokeGlyph({circle({0.35, 0.82}, 0.18, 12)}, 0.7);
    case U'\u00B1': // plus-minus
        return strokeGlyph({segment({0.45, 0.3}, {0.45, 0.9}), segment({0.15, 0.6}, {0.75, 0.6}),
                            segment({0.15, 0.1}, {0.75, 0.1})},
                           0.9);
    case U'\u2300': // diameter
        return strokeGlyph({circle({0.5, 0.5}, 0.38, 24), segment({0.1, 0.0}, {0.9, 1.0})}, 1.0);
    default:
        return std::nullopt;
    }
}

// The strokes of a combining accent over (or under) a base glyph's ink box, font units; empty when it
// is not one we draw.
std::vector<QPolygonF> accent(char16_t mark, const QRectF &base)
{
    const double x = base.center().x();
    const double y = std::max(base.bottom(), 0.5) + 0.12; // above the ink (y up: bottom() is the highest y)
    using P = QPointF;
    switch (mark) {
    case 0x0300: return {QPolygonF({P(x + 0.05, y), P(x - 0.12, y + 0.2)})};                              // grave
    case 0x0301: return {QPolygonF({P(x - 0.05, y), P(x + 0.12, y + 0.2)})};                              // acute
    case 0x0302: return {QPolygonF({P(x - 0.15, y), P(x, y + 0.18), P(x + 0.15, y)})};                    // circumflex
    case 0x0303: return {QPolygonF({P(x - 0.2, y + 0.03), P(x - 0.1, y + 0.15), P(x + 0.1, y + 0.03), P(x + 0.2, y + 0.15)})}; // tilde
    case 0x0304: return {QPolygonF({P(x - 0.18, y + 0.08), P(x + 0.18, y + 0.08)})};                      // macron
    case 0x0306: return {QPolygonF({P(x - 0.15, y + 0.15), P(x - 0.08, y + 0.03), P(x + 0.08, y + 0.03), P(x + 0.15, y + 0.15)})}; // breve
    case 0x0307: return {QPolygonF({P(x, y + 0.04), P(x, y + 0.1)})};                                      // dot above
    case 0x0308: return {QPolygonF({P(x - 0.12, y + 0.04), P(x - 0.12, y + 0.1)}), QPolygonF({P(x + 0.12, y + 0.04), P(x + 0.12, y + 0.1)})}; // diaeresis
    case 0x030A: return {circle(P(x, y + 0.09), 0.08, 8)};                                                 // ring
    case 0x030B: return {QPolygonF({P(x - 0.13, y), P(x - 0.02, y + 0.2)}), QPolygonF({P(x + 0.03, y), P(x + 0.14, y + 0.2)})}; // double acute
    case 0x030C: return {QPolygonF({P(x - 0.15, y + 0.18), P(x, y), P(x + 0.15, y + 0.18)})};              // caron
    case 0x0327: return {QPolygonF({P(x, 0), P(x, -0.12), P(x + 0.1, -0.2), P(x - 0.05, -0.3)})};          // cedilla
    case 0x0328: return {QPolygonF({P(base.right() - 0.1, 0), P(base.right() - 0.2, -0.15), P(base.right() - 0.05, -0.28)})}; // ogonek
    default: return {};
    }
}

// Takes no room and draws nothing.
bool invisible(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Mark_NonSpacing;
}
} // namespace

TextFont::TextFont(std::unique_ptr<GlyphSource> source, TextFont *fallback)
    : m_source(std::move(source)), m_fallback(fallback)
{
}

const Glyph &TextFont::glyph(char32_t c)
{
    if (c < m_ascii.size() && m_ascii[c])
        return *m_ascii[c];
    auto found = m_glyphs.find(c);
    if (found == m_glyphs.end()) {
        std::optional<Glyph> made = make(c);
        if (!made) {
            // An empty box, the size of an upper-case letter, stands for a character no font has.
            made = strokeGlyph({QPolygonF({{0.1, 0}, {0.7, 0}, {0.7, 1}, {0.1, 1}, {0.1, 0}})}, 0.8);
        }
        found = m_glyphs.emplace(c, std::move(*made)).first;
    }
    if (c < m_ascii.size())
        m_ascii[c] = &found->second;
    return found->second;
}

std::optional<Glyph> TextFont::make(char32_t c)
{
    if (std::optional<Glyph> own = m_source ? m_source->build(c) : std::nullopt)
        return own;
    if (QChar::isSpace(c)) {
        // Any space takes the room of the font's own; a font without one takes a usual width.
        Glyph space;
        space.advance = c != U' ' ? glyph(U' ').advance : m_fallback ? m_fallback->glyph(U' ').advance : DefaultSpace;
        return space;
    }
    if (invisible(c))
        return Glyph();
    if (std::optional<Glyph> composed = compose(c))
        return composed;
    if (std::optional<Glyph> drawn = symbol(c))
        return drawn;
    if (m_fallback)
        return m_fallback->glyph(c);
    return std::nullopt;
}

std::optional<Glyph> TextFont::compose(char32_t c)
{
    if (!m_source || QChar::decompositionTag(c) != QChar::Canonical)
        return std::nullopt;
    const QString parts = QChar::decomposition(c);
    const QList<uint> codes = parts.toUcs4();
    if (codes.size() < 2)
        return std::nullopt;
    std::optional<Glyph> glyph = m_source->build(codes.front());
    if (!glyph)
        glyph = compose(codes.front()); // a letter with two accents decomposes in two steps
    if (!glyph)
        return std::nullopt;
    for (qsizetype i = 1; i < codes.size(); ++i) {
        std::vector<QPolygonF> marks = accent(char16_t(codes[i]), glyph->bounds);
        if (marks.empty())
            return std::nullopt;
        for (QPolygonF &mark : marks)
            glyph->strokes.push_back(std::move(mark));
    }
    glyph->updateBounds();
    return glyph;
}

double TextFont::descent()
{
    if (m_descent < 0) {
        const std::optional<Glyph> p = m_source ? m_source->build(U'p') : std::nullopt;
        m_descent = p && p->bounds.top() < -0.05 ? -p->bounds.top() : 1.0 / 3;
    }
    return m_descent;
}
