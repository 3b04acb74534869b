#include "hershey_font.h"

#include <algorithm>
#include <optional>

namespace {
constexpr char32_t FirstCharacter = U' ';
constexpr char32_t LastCharacter = U'~';

// One glyph as the file has it: y grows downward, 'R' is 0.
struct RawGlyph
{
    int left = 0, right = 0;           // margins
    std::vector<std::vector<QPoint>> lines;
};

// Reads the records one after another, joining continued lines.
class JhfReader
{
public:
    explicit JhfReader(QByteArrayView text) : m_text(text) {}

    std::optional<RawGlyph> next()
    {
        while (m_at < m_text.size() && (m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
        if (m_at + 8 > m_text.size())
            return std::nullopt;
        bool ok = false;
        const int pairs = m_text.sliced(m_at + 5, 3).trimmed().toInt(&ok);
        m_at += 8;
        if (!ok || pairs < 1)
            return std::nullopt;
        RawGlyph glyph;
        char a = 0, b = 0;
        if (!pair(a, b))
            return std::nullopt;
        glyph.left = a - 'R';
        glyph.right = b - 'R';
        glyph.lines.emplace_back();
        for (int i = 1; i < pairs; ++i) {
            if (!pair(a, b))
                return std::nullopt;
            if (a == ' ' && b == 'R')
                glyph.lines.emplace_back();
            else
                glyph.lines.back().emplace_back(a - 'R', b - 'R');
        }
        return glyph;
    }

private:
    // The next two letters of the record, across a line end.
    bool pair(char &a, char &b) { return letter(a) && letter(b); }
    bool letter(char &c)
    {
        while (m_at < m_text.size() && (m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
        if (m_at >= m_text.size())
            return false;
        c = m_text[m_at++];
        return true;
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};
} // namespace

std::unique_ptr<HersheyFont> HersheyFont::fromJhf(QByteArrayView jhf)
{
    std::vector<RawGlyph> raw;
    JhfReader reader(jhf);
    while (raw.size() <= LastCharacter - FirstCharacter) {
        std::optional<RawGlyph> glyph = reader.next();
        if (!glyph)
            break;
        raw.push_back(std::move(*glyph));
    }
    // Cap height and baseline from the H: its top and its foot.
    const std::size_t h = U'H' - FirstCharacter;
    if (raw.size() <= h)
        return nullptr;
    int top = 0, foot = 0;
    bool any = false;
    for (const auto &line : raw[h].lines)
        for (const QPoint &p : line) {
            top = any ? std::min(top, p.y()) : p.y();
            foot = any ? std::max(foot, p.y()) : p.y();
            any = true;
        }
    if (!any || foot <= top)
        return nullptr;

    const double scale = 1.0 / (foot - top);
    std::vector<Glyph> glyphs;
    glyphs.reserve(raw.size());
    for (const RawGlyph &r : raw) {
        Glyph glyph;
        glyph.advance = (r.right - r.left) * scale;
        for (const auto &line : r.lines) {
            if (line.size() < 2)
                continue;
            QPolygonF stroke;
            stroke.reserve(qsizetype(line.size()));
            for (const QPoint &p : line)
                stroke.append(QPointF((p.x() - r.left) * scale, (foot - p.y()) * scale));
            glyph.strokes.push_back(std::move(stroke));
        }
        glyph.updateBounds();
        glyphs.push_back(std::move(glyph));
    }
    return std::make_unique<HersheyFont>(std::move(glyphs));
}

std::optional<Glyph> HersheyFont::build(char32_t c)
{
    if (c < FirstCharacter || c > LastCharacter || c - FirstCharacter >= m_glyphs.size())
        return std::nullopt;
    return m_glyphs[c - FirstCharacter];
}
