#include "gui_application.h"
#include "mtext_entity.h"
#include "text_entity.h"
#include "text_layout.h"
#include "text_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {
using Pairs = std::vector<std::pair<int, std::string>>;

// Expected extents, drawing units, y up.
struct Box
{
    double left, bottom, right, top;
};

void ExpectBox(const TextShapes &shapes, const Box &box, double tolerance, const std::string &what)
{
    ASSERT_FALSE(shapes.isEmpty()) << what;
    const QRectF r = shapes.bounds();
    EXPECT_NEAR(r.left(), box.left, tolerance) << what << ": left";
    EXPECT_NEAR(r.top(), box.bottom, tolerance) << what << ": bottom"; // y up: top() is the lowest y
    EXPECT_NEAR(r.right(), box.right, tolerance) << what << ": right";
    EXPECT_NEAR(r.bottom(), box.top, tolerance) << what << ": top";
}

TextStyle styleOf(const Pairs &pairs)
{
    TextStyle style;
    style.fontFile = "txt";
    for (const auto &[code, value] : pairs)
        TakeStyleCode(style, code, value);
    return style;
}

template <typename Entity>
Entity entityOf(Entity entity, const Pairs &pairs)
{
    for (const auto &[code, value] : pairs)
        entity.take(code, value);
    return entity;
}

class TextLayout : public ::testing::Test
{
protected:
    void SetUp() override { EnsureGuiApplication(); }

    TextShapes text(const Pairs &pairs, const Pairs &style = {})
    {
        return LayoutText(entityOf(TextEntity(), pairs), styleOf(style), fonts);
    }
    TextShapes mtext(const Pairs &pairs, const Pairs &style = {})
    {
        return LayoutMText(entityOf(MTextEntity(), pairs), styleOf(style), fonts);
    }

    FontLibrary fonts;
};

struct LayoutCase
{
    const char *name;
    Pairs entity;
    Pairs style;
    Box box;
    double tolerance = 1e-9;
};

// "HI" in the simplex font at height 2: the H's stems stand 4/21 and 18/21 of the height from its pen,
// the I's 4/21 from its own, 22/21 further on; the pen ends 30/21 of the height on, at W.
constexpr double U = 2.0 / 21;
constexpr double W = 30 * U;
const Pairs HI = {{10, "10"}, {20, "20"}, {40, "2"}, {1, "HI"}};

Pairs plus(const Pairs &more)
{
    Pairs pairs = HI;
    pairs.insert(pairs.end(), more.begin(), more.end());
    return pairs;
}

TEST_F(TextLayout, TextExtentsFollowAlignmentAndStyle)
{
    const Pairs at = {{11, "30"}, {21, "40"}};
    auto aligned = [&](const char *h, const char *v) {
        Pairs more = at;
        more.push_back({72, h});
        more.push_back({73, v});
        return plus(more);
    };
    const double centre = 30 - W / 2, right = 30 - W;
    const LayoutCase cases[] = {
        {"left on the baseline", HI, {}, {10 + 4 * U, 20, 10 + 26 * U, 22}},
        {"alignment point unused when left", plus(at), {}, {10 + 4 * U, 20, 10 + 26 * U, 22}},
        {"centre", aligned("1", "0"), {}, {centre + 4 * U, 40, centre + 26 * U, 42}},
        {"right", aligned("2", "0"), {}, {right + 4 * U, 40, right + 26 * U, 42}},
        {"middle, on the ink", aligned("4", "0"), {}, {centre + 4 * U, 39, centre + 26 * U, 41}},
        {"top left", aligned("0", "3"), {}, {30 + 4 * U, 38, 30 + 26 * U, 40}},
        {"middle centre", aligned("1", "2"), {}, {centre + 4 * U, 39, centre + 26 * U, 41}},
        {"bottom right, under the descenders", aligned("2", "1"), {}, {right + 4 * U, 40 + 7 * U, right + 26 * U, 42 + 7 * U}},
        // std::to_string writes six decimals.
        {"aligned scales the whole text", plus({{72, "3"}, {11, std::to_string(10 + 2 * W)}, {21, "20"}}), {},
         {10 + 8 * U, 20, 10 + 52 * U, 24}, 1e-6},
        {"fit stretches the width", plus({{72, "5"}, {11, std::to_string(10 + 2 * W)}, {21, "20"}}), {},
         {10 + 8 * U, 20, 10 + 52 * U, 22}, 1e-6},
        {"aligned takes its angle from the points", plus({{72, "3"}, {11, "10"}, {21, std::to_string(20 + W)}}), {},
         {8, 20 + 4 * U, 10, 20 + 26 * U}, 1e-6},
        {"aligned on one point is left", plus({{72, "3"}, {11, "10"}, {21, "20"}}), {}, {10 + 4 * U, 20, 10 + 26 * U, 22}},
        {"rotation", plus({{50, "90"}}), {}, {8, 20 + 4 * U, 10, 20 + 26 * U}},
        {"width factor", plus({{41, "2"}}), {}, {10 + 8 * U, 20, 10 + 52 * U, 22}},
        {"style width factor", HI, {{41, "0.5"}}, {10 + 2 * U, 20, 10 + 13 * U, 22}},
        {"entity width factor over the style's", plus({{41, "2"}}), {{41, "0.5"}}, {10 + 8 * U, 20, 10 + 52 * U, 22}},
        {"oblique leans the tops right", plus({{51, "45"}}), {}, {10 + 4 * U, 20, 12 + 26 * U, 22}},
        {"style oblique", HI, {{50, "45"}}, {10 + 4 * U, 20, 12 + 26 * U, 22}},
        {"backward", plus({{71, "2"}}), {}, {10 - 26 * U, 20, 10 - 4 * U, 22}},
        {"style backward", HI, {{71, "2"}}, {10 - 26 * U, 20, 10 - 4 * U, 22}},
        {"upside down", plus({{71, "4"}}), {}, {10 + 4 * U, 18, 10 + 26 * U, 20}},
        {"seen from below", plus({{230, "-1"}}), {}, {-10 - 26 * U, 20, -10 - 4 * U, 22}},
        {"fixed height of the style", {{10, "10"}, {20, "20"}, {40, "0"}, {1, "HI"}}, {{40, "3"}},
         {10 + 4.0 / 7, 20, 10 + 26.0 / 7, 23}},
        {"underline from pen to pen", {{10, "10"}, {20, "20"}, {40, "2"}, {1, "%%uHI"}}, {}, {10, 19.6, 10 + W, 22}},
        {"overline", {{10, "10"}, {20, "20"}, {40, "2"}, {1, "%%oHI"}}, {}, {10, 20, 10 + W, 22.4}},
        // Liberation Sans: H from 168 to 1312 of 1409.
        {"TrueType", {{10, "10"}, {20, "20"}, {40, "2"}, {1, "H"}}, {{3, "arial.ttf"}},
         {10 + 2 * 168.0 / 1409, 20, 10 + 2 * 1312.0 / 1409, 22}, 1e-3},
    };
    for (const LayoutCase &c : cases)
        ExpectBox(text(c.entity, c.style), c.box, c.tolerance, c.name);
}

TEST_F(TextLayout, ShapeFontsStrokeAndTrueTypeFills)
{
    const TextShapes strokes = text(HI);
    EXPECT_EQ(strokes.strokes().size(), 4u); // the H's three, the I's one
    EXPECT_TRUE(strokes.fills().isEmpty());
    const TextShapes fills = text(HI, {{3, "Times New Roman"}});
    EXPECT_TRUE(fills.strokes().empty());
    EXPECT_FALSE(fills.fills().isEmpty());
    EXPECT_EQ(fills.fills().fillRule(), Qt::WindingFill);
}

const Pairs MHI = {{10, "0"}, {20, "0"}, {40, "2"}, {1, "HI"}};

Pairs mplus(const Pairs &more, const char *value = nullptr)
{
    Pairs pairs = MHI;
    if (value)
        pairs.back().second = value;
    pairs.insert(pairs.end(), more.begin(), more.end());
    return pairs;
}

TEST_F(TextLayout, MTextExtentsFollowAttachmentWrappingAndCodes)
{
    const double lead = 10.0 / 3; // 5/3 of the height 2 between baselines
    const double digit = 1.2 * 20.0 / 21; // a digit of the simplex font at 60 % of the height
    const LayoutCase cases[] = {
        {"top left", MHI, {}, {4 * U, -2, 26 * U, 0}},
        {"middle centre", mplus({{71, "5"}}), {}, {-W / 2 + 4 * U, -1, -W / 2 + 26 * U, 1}},
        {"bottom right", mplus({{71, "9"}}), {}, {-W + 4 * U, 0, -W + 26 * U, 2}},
        {"no such attachment is top left", mplus({{71, "42"}}), {}, {4 * U, -2, 26 * U, 0}},
        {"two paragraphs", mplus({}, "HI\\PHI"), {}, {4 * U, -2 - lead, 26 * U, 0}},
        {"line spacing factor", mplus({{44, "2"}}, "HI\\PHI"), {}, {4 * U, -2 - 2 * lead, 26 * U, 0}},
        {"an empty paragraph keeps its line", mplus({}, "HI\\P\\PHI"), {}, {4 * U, -2 - 2 * lead, 26 * U, 0}},
        {"wrapped at the reference width", mplus({{41, "3"}}, "HI HI HI"), {}, {4 * U, -2 - 2 * lead, 26 * U, 0}},
        {"not wrapped without one", mplus({}, "HI HI HI"), {}, {4 * U, -2, 3 * W + 32 * U - 4 * U, 0}},
        {"non-breaking spaces do not wrap", mplus({{41, "3"}}, "HI\\~HI"), {}, {4 * U, -2, 2 * W + 16 * U - 4 * U, 0}},
        {"wrapped lines right aligned", mplus({{41, "3"}, {71, "3"}}, "HI HI HI"), {}, {-W + 4 * U, -2 - 2 * lead, -4 * U, 0}},
        // A paragraph's own alignment places it in the reference width, which the attachment places.
        {"paragraph centred in the width", mplus({{41, "10"}}, "\\pxqc;HI"), {}, {(10 - W) / 2 + 4 * U, -2, (10 - W) / 2 + 26 * U, 0}},
        {"paragraph right in the width", mplus({{41, "10"}}, "{\\pxqr;HI}"), {}, {10 - W + 4 * U, -2, 10 - 4 * U, 0}},
        {"justified paragraph ends left", mplus({{41, "10"}, {71, "3"}}, "\\pqj;HI"), {}, {-10 + 4 * U, -2, -10 + 26 * U, 0}},
        {"justified lines but the last reach the width", mplus({{41, "8"}}, "\\pqj;HI HI HI"), {},
         {4 * U, -2 - lead, 8 - 4 * U, 0}},
        {"distributed lines all reach the width", mplus({{41, "10"}}, "\\pqd;HI HI"), {}, {4 * U, -2, 10 - 4 * U, 0}},
        {"the largest height sets the line", mplus({}, "{\\H2x;H}H"), {}, {8 * U, -4, 44 * U + 18 * U, 0}},
        {"direction", mplus({{11, "0"}, {21, "1"}}), {}, {0, 4 * U, 2, 26 * U}},
        {"direction over rotation", mplus({{50, "3"}, {11, "0"}, {21, "1"}}), {}, {0, 4 * U, 2, 26 * U}},
        {"rotation in degrees", mplus({{50, "90"}}), {}, {0, 4 * U, 2, 26 * U}, 1e-9},
        {"column heights are no rotation", mplus({{50, "90"}, {75, "2"}, {76, "2"}, {50, "7"}, {50, "7"}}), {},
         {0, 4 * U, 2, 26 * U}, 1e-9},
        {"seen from below", mplus({{230, "-1"}}), {}, {4 * U, 0, 26 * U, 2}},
        {"stacked fraction", mplus({}, "\\S1/2;"), {}, {0, -2.5, digit, 0.3}},
        {"style fixed height", {{10, "0"}, {20, "0"}, {40, "0"}, {1, "HI"}}, {{40, "3"}}, {4.0 / 7, -3, 26.0 / 7, 0}},
        {"TrueType", mplus({}, "H"), {{3, "arial.ttf"}}, {2 * 168.0 / 1409, -2, 2 * 1312.0 / 1409, 0}, 1e-3},
    };
    for (const LayoutCase &c : cases)
        ExpectBox(mtext(c.entity, c.style), c.box, c.tolerance, c.name);
}

TEST_F(TextLayout, StackedTextAndLinesAreStrokes)
{
    // A fraction: both digits and the bar between them.
    const TextShapes fraction = mtext(mplus({}, "\\S1/2;"));
    const std::size_t digits = text({{40, "1"}, {1, "12"}}).strokes().size();
    EXPECT_EQ(fraction.strokes().size(), digits + 1);
    // A tolerance has no bar; a diagonal fraction has a slash.
    EXPECT_EQ(mtext(mplus({}, "\\S1^2;")).strokes().size(), digits);
    EXPECT_EQ(mtext(mplus({}, "\\S1#2;")).strokes().size(), digits + 1);
    // One underline under a whole run, through its spaces; it stops where the run does.
    EXPECT_EQ(mtext(mplus({}, "\\LHI HI\\l HI")).strokes().size(), 3 * 4 + 1u);
}

TEST_F(TextLayout, BadInputsGiveBoundedShapes)
{
    // No height: nothing to draw.
    for (const char *height : {"0", "-1"})
        EXPECT_TRUE(text({{40, height}, {1, "HI"}}).isEmpty()) << height;
    EXPECT_TRUE(mtext({{40, "0"}, {1, "HI"}}).isEmpty());
    // A hidden attribute.
    EXPECT_TRUE(LayoutText(entityOf(TextEntity(TextEntity::Kind::Attribute), {{40, "1"}, {1, "x"}, {70, "1"}}), styleOf({}),
                           fonts)
                    .isEmpty());

    // Huge heights stay finite and keep their size.
    const QRectF huge = text({{40, "1e30"}, {1, "HI"}}).bounds();
    EXPECT_DOUBLE_EQ(huge.height(), 1e30);
    EXPECT_DOUBLE_EQ(text({{40, "1e300"}, {1, "HI"}}).bounds().height(), MaxTextSize);

    // A long value is cut at the glyph budget.
    const TextShapes longText = text({{40, "1"}, {1, std::string(65536, 'H')}});
    EXPECT_EQ(longText.strokes().size(), 3u * MaxGlyphsPerText);
    EXPECT_TRUE(std::isfinite(longText.bounds().width()));
    const TextShapes longMText = mtext({{40, "1"}, {41, "10"}, {1, std::string(65536, 'H') + " x"}});
    EXPECT_EQ(longMText.strokes().size(), 3u * MaxGlyphsPerText);
    std::string breaks;
    for (int i = 0; i < 200000; ++i)
        breaks += "\\P";
    EXPECT_TRUE(mtext({{40, "1"}, {1, breaks + "H"}}).isEmpty());

    // Sizes outside what CAD accepts are held to its limits.
    EXPECT_DOUBLE_EQ(text({{40, "1"}, {41, "1e300"}, {1, "I"}}).bounds().left(), 100 * 4.0 / 21);
    EXPECT_NEAR(text({{40, "1"}, {51, "90"}, {1, "I"}}).bounds().width(), std::tan(85 * std::numbers::pi / 180), 1e-9);
    EXPECT_DOUBLE_EQ(text({{40, "1"}, {41, "0"}, {1, "I"}}).bounds().left(), 4.0 / 21);
    EXPECT_NEAR(mtext({{40, "1"}, {44, "1e9"}, {1, "H\\PH"}}).bounds().height(), 1 + 4 * 5.0 / 3, 1e-9);

    // Numbers that leave the double range give nothing rather than infinities.
    const TextShapes far = text({{10, "1.7e308"}, {20, "1.7e308"}, {40, "1e100"}, {50, "45"}, {1, std::string(100, 'H')}});
    EXPECT_TRUE(far.isEmpty() || std::isfinite(far.bounds().width()));

    // Invalid UTF-8, unknown fonts and codes cut off draw something, and never fail.
    const std::string bad[] = {"\xFF\xFE abc", "\xC3", "\\H2.5", "{\\fArial|b1", "\\S1/2", "\\", "{{{{", "}}}}",
                               "\\P\\P\\P", "^", "%%", "\\U+", "\\M+1", "\\S#;", "\\S^;x"};
    for (const std::string &value : bad) {
        for (const char *font : {"txt", "nosuch.shx", "nosuch.ttf", "Times New Roman"}) {
            const TextShapes t = text({{40, "1"}, {1, value}}, {{3, font}});
            const TextShapes m = mtext({{40, "1"}, {41, "1e-300"}, {1, value}}, {{3, font}});
            for (const TextShapes *shapes : {&t, &m})
                EXPECT_TRUE(shapes->isEmpty() || std::isfinite(shapes->bounds().width())) << value << " " << font;
        }
    }
    EXPECT_FALSE(text({{40, "1"}, {1, "\xFF\xFE abc"}}).isEmpty());
    EXPECT_FALSE(mtext({{40, "1"}, {1, "\\H2.5"}}).isEmpty());
}
} // namespace
