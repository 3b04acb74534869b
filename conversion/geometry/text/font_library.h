#pragma once

#include "text_font.h"
#include "text_run.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>

// Where the fonts are looked for.
struct FontPaths
{
    /// Folders of .jhf single-stroke fonts, in order: the ones built into the program, then Debian's.
    QStringList hershey{QStringLiteral(":/hershey"), QStringLiteral("/usr/share/hershey-fonts")};
    /// Folders of the Liberation TrueType fonts.
    QStringList trueType{QStringLiteral("/usr/share/fonts/truetype/liberation2"),
                         QStringLiteral("/usr/share/fonts/truetype/liberation")};
    /// Whether a TrueType family without a file here is looked up in the platform's font database.
    bool platformFonts = true;
};

// The fonts that a drawing's styles and MTEXT codes name. Shape fonts
// (txt, simplex, romans, romand, gothic...) are drawn with the single-stroke
// Hershey font closest to them, TrueType fonts with their outlines: Arial,
// Times New Roman and Courier New with the Liberation fonts of the same
// metrics, any other with Liberation Sans. Every font is built once and every
// glyph once. A font that cannot be found falls back, and so in the end does
// every character: TrueType to the single-stroke sans, single-stroke to
// Liberation Sans for the characters it lacks, and anything to an empty box.
// Not safe to share between threads.
class FontLibrary
{
public:
    /// A library that looks for font files where `paths` says.
    explicit FontLibrary(FontPaths paths = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary &) = delete;
    FontLibrary &operator=(const FontLibrary &) = delete;

    /// The font for a STYLE table font file name (code 3) or an MTEXT \F name: "txt", "romans.shx",
    /// "arial.ttf", a family such as "Times New Roman", or empty for the standard font. Never fails.
    TextFont &file(const QString &name);

    /// The font for an MTEXT \f family name with its bold and italic flags. Never fails.
    TextFont &family(const QString &name, bool bold, bool italic);

    /// The font that a run's format names (`family` or `file`). Never fails.
    TextFont &font(const TextFormat &format);

    /// Where this library looks for fonts.
    const FontPaths &paths() const { return m_paths; }

private:
    TextFont &resolve(const QString &name, bool family, bool bold, bool italic);
    TextFont &lookUp(const QString &name, bool family, bool bold, bool italic);
    // The font kept under `key`, read by `read` the first time; null when it cannot be read (then or
    // before). A font that `borrows` draws what it lacks from the sans font.
    TextFont *open(const QString &key, const std::function<std::unique_ptr<GlyphSource>()> &read, bool borrows);
    TextFont *hershey(const QString &name);
    TextFont *liberation(const QString &face);
    TextFont *platform(const QString &family, bool bold, bool italic);
    TextFont &standard();
    TextFont *sans();
    TextFont &keep(const QString &key, std::unique_ptr<GlyphSource> source, TextFont *fallback);

    FontPaths m_paths;
    std::unordered_map<QString, std::unique_ptr<TextFont>> m_fonts; // by what they were built from: "jhf:rowmans"
    QHash<QString, TextFont *> m_named;                             // by the name asked for
    QSet<QString> m_missing;                                        // sources that could not be opened
    // The font resolved last and what it was asked for by: texts ask for the same one again and again.
    struct Last
    {
        QString name;
        bool family = false, bold = false, italic = false;
        TextFont *font = nullptr;
    } m_last;
};
