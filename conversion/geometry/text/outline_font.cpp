#include "outline_font.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QTransform>

namespace {
// Outlines are taken at this size, so that they keep their precision in single-precision paths.
constexpr qreal PixelSize = 1000;

quint32 glyphIndex(const QRawFont &font, char32_t c)
{
    const QList<quint32> indexes = font.glyphIndexesForString(QString::fromUcs4(&c, 1));
    return indexes.size() == 1 ? indexes.front() : 0;
}
} // namespace

bool OutlineFont::available() { return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr; }

std::unique_ptr<OutlineFont> OutlineFont::fromRaw(QRawFont font)
{
    if (!font.isValid())
        return nullptr;
    const quint32 h = glyphIndex(font, U'H');
    const double capHeight = h ? -font.pathForGlyph(h).boundingRect().top() : 0;
    if (!(capHeight > 0))
        return nullptr;
    return std::make_unique<OutlineFont>(std::move(font), capHeight);
}

std::unique_ptr<OutlineFont> OutlineFont::open(const QString &path)
{
    if (!available() || !QFileInfo(path).isFile())
        return nullptr;
    return fromRaw(QRawFont(path, PixelSize, QFont::PreferNoHinting));
}

std::unique_ptr<OutlineFont> OutlineFont::forFamily(const QString &family, bool bold, bool italic)
{
    if (!available())
        return nullptr;
    QFont font(family);
    font.setPixelSize(int(PixelSize));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return fromRaw(QRawFont::fromFont(font));
}

std::optional<Glyph> OutlineFont::build(char32_t c)
{
    const quint32 index = glyphIndex(m_font, c);
    if (index == 0)
        return std::nullopt;
    Glyph glyph;
    // Qt's glyph paths run y downward from the baseline.
    glyph.outline = QTransform::fromScale(m_scale, -m_scale).map(m_font.pathForGlyph(index));
    glyph.outline.setFillRule(Qt::WindingFill);
    const QList<QPointF> advances = m_font.advancesForGlyphIndexes(QList<quint32>{index}, QRawFont::UseDesignMetrics);
    glyph.advance = advances.isEmpty() ? 0 : advances.front().x() * m_scale;
    glyph.updateBounds();
    return glyph;
}
