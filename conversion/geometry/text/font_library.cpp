#include "font_library.h"

#include "hershey_font.h"
#include "outline_font.h"

#include <QFile>

namespace {
// The shape fonts that CAD programs ship, and the Hershey font closest to each.
struct ShapeFont
{
    const char *name; // lower case, without ".shx"
    const char *jhf;  // the Hershey font file, without ".jhf"
};
constexpr ShapeFont ShapeFonts[] = {
    {"txt", "rowmans"},      {"monotxt", "rowmans"},  {"simplex", "rowmans"},  {"romans", "rowmans"},
    {"isocp", "rowmans"},    {"isocp2", "rowmans"},   {"isocp3", "rowmans"},   {"iso", "rowmans"},
    {"isoct", "rowmand"},    {"isoct2", "rowmand"},   {"isoct3", "rowmand"},   {"romand", "rowmand"},
    {"complex", "rowmand"},  {"romanc", "timesr"},    {"romant", "rowmant"},   {"italic", "timesi"},
    {"italicc", "timesi"},   {"italict", "timesib"},  {"scripts", "scripts"},  {"scriptc", "scriptc"},
    {"greeks", "greeks"},    {"greekc", "greekc"},    {"gothic", "gothgbt"},   {"gothice", "gothgbt"},
    {"gothicg", "gothgrt"},  {"gothici", "gothitt"},  {"cyrillic", "cyrillic"}, {"cyriltlc", "cyrilc_1"},
    {"standard", "rowmans"}, // the single-stroke font some CAD programs name "standard"; no TrueType font is called so
};
constexpr const char *StandardShapeFont = "rowmans";

// TrueType fonts by file name or family, and the Liberation family of the same metrics.
struct TrueTypeFont
{
    const char *name;       // lower case, file name without ".ttf", or family
    const char *family;     // the family to ask the platform for
    const char *liberation; // "Sans", "Serif" or "Mono"
    bool bold, italic;
};
constexpr TrueTypeFont TrueTypeFonts[] = {
    {"arial", "Arial", "Sans", false, false},
    {"arialbd", "Arial", "Sans", true, false},
    {"ariali", "Arial", "Sans", false, true},
    {"arialbi", "Arial", "Sans", true, true},
    {"helvetica", "Helvetica", "Sans", false, false},
    {"times", "Times New Roman", "Serif", false, false},
    {"timesbd", "Times New Roman", "Serif", true, false},
    {"timesi", "Times New Roman", "Serif", false, true},
    {"timesbi", "Times New Roman", "Serif", true, true},
    {"times new roman", "Times New Roman", "Serif", false, false},
    {"cour", "Courier New", "Mono", false, false},
    {"courbd", "Courier New", "Mono", true, false},
    {"couri", "Courier New", "Mono", false, true},
    {"courbi", "Courier New", "Mono", true, true},
    {"courier new", "Courier New", "Mono", false, false},
    {"courier", "Courier New", "Mono", false, false},
};

QString liberationFace(const char *family, bool bold, bool italic)
{
    const char *style = bold && italic ? "BoldItalic" : bold ? "Bold" : italic ? "Italic" : "Regular";
    return QStringLiteral("Liberation%1-%2").arg(QLatin1String(family), QLatin1String(style));
}
} // namespace

FontLibrary::FontLibrary(FontPaths paths) : m_paths(std::move(paths)) {}

FontLibrary::~FontLibrary() = default;

TextFont &FontLibrary::file(const QString &name) { return resolve(name, false, false, false); }

TextFont &FontLibrary::family(const QString &name, bool bold, bool italic) { return resolve(name, true, bold, italic); }

TextFont &FontLibrary::font(const TextFormat &format)
{
    return resolve(format.font, format.family, format.bold, format.italic);
}

TextFont &FontLibrary::resolve(const QString &name, bool family, bool bold, bool italic)
{
    if (m_last.font && m_last.family == family && m_last.bold == bold && m_last.italic == italic && m_last.name == name)
        return *m_last.font;
    TextFont &font = lookUp(name, family, bold, italic);
    m_last = {name, family, bold, italic, &font};
    return font;
}

TextFont &FontLibrary::lookUp(const QString &name, bool family, bool bold, bool italic)
{
    // A file name never starts with a backslash, so family keys cannot meet one.
    const QString key = family ? QStringLiteral("\\f") + (bold ? u'b' : u'-') + (italic ? u'i' : u'-') + name : name;
    if (TextFont *known = m_named.value(key))
        return *known;

    QString n = name.trimmed().toLower();
    n = n.mid(qMax(n.lastIndexOf(u'/'), n.lastIndexOf(u'\\')) + 1); // some styles give a whole path
    QString base = n;
    QString extension;
    if (!family) {
        if (const qsizetype dot = n.lastIndexOf(u'.'); dot >= 0) {
            base = n.left(dot);
            extension = n.mid(dot + 1);
        }
    }
    const bool trueType = family || extension == u"ttf" || extension == u"ttc" || extension == u"otf";
    // A known shape font, or the standard one for an unknown .shx and for no name at all.
    const char *jhf = nullptr;
    for (const ShapeFont &shape : ShapeFonts)
        if (!trueType && base == QLatin1String(shape.name))
            jhf = shape.jhf;
    const bool shape = jhf || extension == u"shx" || (!trueType && base.isEmpty());
    TextFont *font = nullptr;
    if (shape) {
        font = hershey(QLatin1String(jhf ? jhf : StandardShapeFont));
    } else if (trueType || extension.isEmpty()) {
        const TrueTypeFont *known = nullptr;
        for (const TrueTypeFont &t : TrueTypeFonts)
            if (base == QLatin1String(t.name))
                known = &t;
        const bool b = bold || (known && known->bold);
        const bool i = italic || (known && known->italic);
        font = liberation(liberationFace(known ? known->liberation : "Sans", b, i));
        if (!font)
            font = platform(known ? QLatin1String(known->family) : name.trimmed(), b, i);
    }
    if (!font)
        font = &standard();
    m_named.insert(key, font);
    return *font;
}

TextFont &FontLibrary::keep(const QString &key, std::unique_ptr<GlyphSource> source, TextFont *fallback)
{
    auto font = std::make_unique<TextFont>(std::move(source), fallback);
    TextFont &kept = *font;
    m_fonts.emplace(key, std::move(font));
    return kept;
}

TextFont *FontLibrary::open(const QString &key, const std::function<std::unique_ptr<GlyphSource>()> &read,
                            bool borrows)
{
    if (const auto found = m_fonts.find(key); found != m_fonts.end())
        return found->second.get();
    if (m_missing.contains(key))
        return nullptr;
    if (std::unique_ptr<GlyphSource> source = read())
        return &keep(key, std::move(source), borrows ? sans() : nullptr);
    m_missing.insert(key);
    return nullptr;
}

TextFont *FontLibrary::hershey(const QString &name)
{
    return open(
        QStringLiteral("jhf:") + name,
        [&]() -> std::unique_ptr<GlyphSource> {
            for (const QString &folder : m_paths.hershey) {
                QFile file(folder + u'/' + name + QStringLiteral(".jhf"));
                if (file.open(QIODevice::ReadOnly))
                    if (std::unique_ptr<HersheyFont> font = HersheyFont::fromJhf(file.readAll()))
                        return font;
            }
            return nullptr;
        },
        true);
}

TextFont *FontLibrary::liberation(const QString &face)
{
    return open(
        QStringLiteral("ttf:") + face,
        [&]() -> std::unique_ptr<GlyphSource> {
            for (const QString &folder : m_paths.trueType)
                if (std::unique_ptr<OutlineFont> font = OutlineFont::open(folder + u'/' + face + QStringLiteral(".ttf")))
                    return font;
            return nullptr;
        },
        false);
}

TextFont *FontLibrary::platform(const QString &family, bool bold, bool italic)
{
    if (!m_paths.platformFonts)
        return nullptr;
    return open(
        QStringLiteral("platform:%1|%2|%3").arg(family).arg(bold).arg(italic),
        [&]() -> std::unique_ptr<GlyphSource> { return OutlineFont::forFamily(family, bold, italic); }, false);
}

TextFont *FontLibrary::sans()
{
    if (TextFont *font = liberation(liberationFace("Sans", false, false)))
        return font;
    return platform(QStringLiteral("sans-serif"), false, false);
}

TextFont &FontLibrary::standard()
{
    if (TextFont *font = hershey(QLatin1String(StandardShapeFont)))
        return *font;
    // No single-stroke font at all: boxes, and what the sans font has.
    const QString key = QStringLiteral("boxes");
    if (const auto found = m_fonts.find(key); found != m_fonts.end())
        return *found->second.get();
    return keep(key, nullptr, sans());
}
