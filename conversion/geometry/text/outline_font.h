#pragma once

#include "glyph_source.h"

#include <QRawFont>
#include <QString>

#include <memory>

// A TrueType font's glyph outlines through Qt. Qt reads fonts through the
// platform's font database, which only a QGuiApplication (any platform,
// offscreen included) brings up; without one there are no outline fonts.
class OutlineFont : public GlyphSource
{
public:
    /// True when outline fonts can be opened in this process: a QGuiApplication exists.
    static bool available();

    /// The font in a TrueType file; nullptr when it cannot be read, has no 'H', or !available().
    static std::unique_ptr<OutlineFont> open(const QString &path);

    /// The platform's font for a family name; nullptr when it has none, or !available().
    static std::unique_ptr<OutlineFont> forFamily(const QString &family, bool bold, bool italic);

    /// A font of a loaded raw font whose 'H' is `capHeight` pixels tall.
    OutlineFont(QRawFont font, double capHeight) : m_font(std::move(font)), m_scale(1.0 / capHeight) {}

    /// The outline of the character in font units; nothing when the font has no glyph for it.
    std::optional<Glyph> build(char32_t c) override;

private:
    static std::unique_ptr<OutlineFont> fromRaw(QRawFont font);

    QRawFont m_font;
    double m_scale; // font units per pixel of m_font
};
