#include "font_library.h"
#include "gui_application.h"
#include "hershey_font.h"
#include "outline_font.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
constexpr double Exact = 1e-12;

// A .jhf text with the glyphs from the space to 'H': empty ones, then rowmans' 'A' (continued on a
// second line, as long records are) and 'H'.
QByteArray smallJhf(const QByteArray &broken = {})
{
    QByteArray jhf;
    for (char c = ' '; c < 'A'; ++c)
        jhf += "    1  1JZ\n";
    jhf += "  501  9I[RFJ[ RRFZ[ RMTW\nT\n"; // 'A'
    jhf += broken;
    for (char c = 'B'; c < 'H'; ++c)
        jhf += "    1  1JZ\n";
    jhf += "  508  9G]KFK[ RYFY[ RKPYP\n"; // 'H': margins -11, 11; stems at -7 and 7 from -12 to 9
    return jhf;
}

TEST(TextFont, HersheyGlyphsTakeTheCapHeightFromTheH)
{
    const std::unique_ptr<HersheyFont> font = HersheyFont::fromJhf(smallJhf());
    ASSERT_TRUE(font);
    const std::optional<Glyph> h = font->build(U'H');
    ASSERT_TRUE(h);
    EXPECT_EQ(h->strokes.size(), 3u);
    EXPECT_NEAR(h->advance, 22.0 / 21, Exact);
    EXPECT_NEAR(h->bounds.left(), 4.0 / 21, Exact);
    EXPECT_NEAR(h->bounds.right(), 18.0 / 21, Exact);
    EXPECT_NEAR(h->bounds.top(), 0, Exact); // y up: top() is the lowest y, the baseline
    EXPECT_NEAR(h->bounds.bottom(), 1, Exact);

    const std::optional<Glyph> a = font->build(U'A'); // read across its line end
    ASSERT_TRUE(a);
    ASSERT_EQ(a->strokes.size(), 3u);
    EXPECT_EQ(a->strokes[2], QPolygonF({QPointF(4.0 / 21, 7.0 / 21), QPointF(14.0 / 21, 7.0 / 21)}));
    EXPECT_FALSE(font->build(U'I')) << "past the last record";
    EXPECT_FALSE(font->build(U'\u00E9'));

    // A malformed record ends the reading; without an 'H' there is no cap height and no font.
    EXPECT_FALSE(HersheyFont::fromJhf(smallJhf("  502 xxI[RF\n")));
    EXPECT_FALSE(HersheyFont::fromJhf(smallJhf("  502 40I[RF\n")));
    EXPECT_FALSE(HersheyFont::fromJhf(QByteArray()));
}

TEST(TextFont, TheHersheyFontsAreBuiltIn)
{
    for (const char *name : {":/hershey/rowmans.jhf", ":/hershey/rowmand.jhf", ":/hershey/gothgbt.jhf",
                             ":/hershey/hershey-notice.txt"})
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(name))) << name;
}

TEST(TextFont, ShapeFontNamesMapToHersheyFonts)
{
    FontLibrary fonts;
    TextFont &simplex = fonts.file(QStringLiteral("romans"));
    for (const char *name : {"txt", "TXT.SHX", "simplex.shx", "romans.shx", "", "isocp.shx", "C:\\Fonts\\romans.shx",
                             "nosuch.shx", "monotxt", "standard"})
        EXPECT_EQ(&fonts.file(QString::fromLatin1(name)), &simplex) << name;
    EXPECT_NE(&fonts.file(QStringLiteral("romand.shx")), &simplex);
    EXPECT_NE(&fonts.file(QStringLiteral("gothice")), &simplex);
    EXPECT_EQ(&fonts.file(QStringLiteral("gothic")), &fonts.file(QStringLiteral("gothice.shx")));
    // Duplex draws its stems twice.
    EXPECT_GT(fonts.file(QStringLiteral("romand")).glyph(U'H').strokes.size(), simplex.glyph(U'H').strokes.size());

    const Glyph &h = simplex.glyph(U'H');
    EXPECT_EQ(&simplex.glyph(U'H'), &h) << "built once";
    EXPECT_TRUE(h.outline.isEmpty());
    EXPECT_NEAR(h.bounds.height(), 1, Exact);
    EXPECT_NEAR(simplex.descent(), 7.0 / 21, Exact);
}

TEST(TextFont, CharactersAShapeFontLacksAreComposedDrawnOrBorrowed)
{
    EnsureGuiApplication();
    FontLibrary fonts;
    TextFont &simplex = fonts.file(QStringLiteral("romans"));
    const Glyph &e = simplex.glyph(U'e');
    const Glyph &acute = simplex.glyph(U'\u00E9');
    EXPECT_EQ(acute.strokes.size(), e.strokes.size() + 1);
    EXPECT_GT(acute.bounds.bottom(), e.bounds.bottom() + 0.1) << "the accent stands over the letter";
    EXPECT_EQ(simplex.glyph(U'\u01D6').strokes.size(), simplex.glyph(U'u').strokes.size() + 3)
        << "u with diaeresis (two dots) and macron";

    for (char32_t symbol : {U'\u00B0', U'\u00B1', U'\u2300'}) {
        EXPECT_FALSE(simplex.glyph(symbol).strokes.empty()) << int(symbol);
        EXPECT_TRUE(simplex.glyph(symbol).outline.isEmpty()) << int(symbol);
    }

    // Cyrillic from the sans outline font; a character no font has is a box.
    EXPECT_FALSE(simplex.glyph(U'\u0416').outline.isEmpty());
    const Glyph &box = simplex.glyph(U'\u4E2D');
    ASSERT_EQ(box.strokes.size(), 1u);
    EXPECT_EQ(box.strokes[0].size(), 5);

    // Spaces take room and draw nothing; marks and control characters take none.
    EXPECT_EQ(simplex.glyph(U'\u00A0').advance, simplex.glyph(U' ').advance);
    EXPECT_TRUE(simplex.glyph(U'\u00A0').strokes.empty());
    for (char32_t none : {U'\u0301', U'\u0007', U'\u200B'}) {
        EXPECT_EQ(simplex.glyph(none).advance, 0) << int(none);
        EXPECT_TRUE(simplex.glyph(none).strokes.empty()) << int(none);
    }
}

TEST(TextFont, TrueTypeNamesMapToLiberationOutlines)
{
    EnsureGuiApplication();
    FontLibrary fonts;
    TextFont &arial = fonts.file(QStringLiteral("arial.ttf"));
    const Glyph &h = arial.glyph(U'H');
    EXPECT_TRUE(h.strokes.empty());
    // Liberation Sans: H from 168 to 1312 font units wide, 1409 tall.
    EXPECT_NEAR(h.bounds.left(), 168.0 / 1409, 1e-4);
    EXPECT_NEAR(h.bounds.right(), 1312.0 / 1409, 1e-4);
    EXPECT_NEAR(h.bounds.top(), 0, 1e-4);
    EXPECT_NEAR(h.bounds.bottom(), 1, 1e-4);
    EXPECT_NEAR(h.advance, 1479.0 / 1409, 1e-4);

    for (const char *name : {"Arial", "ARIAL.TTF", "Calibri", "isocpeur.ttf", "Helvetica"})
        EXPECT_EQ(&fonts.file(QString::fromLatin1(name)), &arial) << name;
    EXPECT_EQ(&fonts.family(QStringLiteral("Arial"), false, false), &arial);
    EXPECT_EQ(&fonts.family(QStringLiteral("Arial"), true, false), &fonts.file(QStringLiteral("arialbd.ttf")));
    EXPECT_NE(&fonts.file(QStringLiteral("arialbd.ttf")), &arial);
    EXPECT_EQ(&fonts.file(QStringLiteral("Times New Roman")), &fonts.file(QStringLiteral("times.ttf")));
    EXPECT_NE(&fonts.file(QStringLiteral("times.ttf")), &arial);

    // Courier New is monospaced, Arial is not.
    TextFont &courier = fonts.file(QStringLiteral("Courier New"));
    EXPECT_NEAR(courier.glyph(U'i').advance, courier.glyph(U'W').advance, 1e-9);
    EXPECT_LT(arial.glyph(U'i').advance, arial.glyph(U'W').advance);
    EXPECT_FALSE(arial.glyph(U'\u00B0').outline.isEmpty()) << "the font's own degree sign";
}

TEST(TextFont, MissingFontFilesFallBackToBoxes)
{
    FontPaths nowhere;
    nowhere.hershey = {QStringLiteral("/nonexistent")};
    nowhere.trueType = {QStringLiteral("/nonexistent")};
    nowhere.platformFonts = false;
    FontLibrary fonts(nowhere);
    TextFont &standard = fonts.file(QStringLiteral("romans.shx"));
    for (const char *name : {"txt", "arial.ttf", "Times New Roman"})
        EXPECT_EQ(&fonts.file(QString::fromLatin1(name)), &standard) << name;
    const Glyph &h = standard.glyph(U'H');
    ASSERT_EQ(h.strokes.size(), 1u);
    EXPECT_EQ(h.bounds, QRectF(QPointF(0.1, 0), QPointF(0.7, 1)));
    EXPECT_TRUE(standard.glyph(U' ').strokes.empty());
    EXPECT_GT(standard.glyph(U' ').advance, 0);
    EXPECT_NEAR(standard.descent(), 1.0 / 3, Exact);
}

TEST(TextFont, AMissingShapeFontFallsBackToTheStandardOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/hershey/rowmans.jhf"), folder.filePath(QStringLiteral("rowmans.jhf"))));
    FontPaths onlySimplex;
    onlySimplex.hershey = {folder.path()};
    onlySimplex.trueType = {};
    onlySimplex.platformFonts = false;
    FontLibrary fonts(onlySimplex);
    TextFont &standard = fonts.file(QStringLiteral("txt"));
    EXPECT_EQ(standard.glyph(U'H').strokes.size(), 3u);
    for (const char *name : {"gothice", "romand.shx", "arial.ttf"})
        EXPECT_EQ(&fonts.file(QString::fromLatin1(name)), &standard) << name;
}

TEST(TextFont, WithoutAGuiApplicationTrueTypeIsDrawnSingleStroke)
{
    if (OutlineFont::available())
        GTEST_SKIP() << "another test of this process started a QGuiApplication";
    FontLibrary fonts;
    EXPECT_EQ(&fonts.file(QStringLiteral("arial.ttf")), &fonts.file(QStringLiteral("txt")));
}
} // namespace
