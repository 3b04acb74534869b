#include "conversion_error.h"
#include "mtext_entity.h"
#include "text_entity.h"
#include "text_style.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {
using Pairs = std::vector<std::pair<int, const char *>>;

// Feeds the pairs as a handler would, and returns the codes the entity left to others.
template <typename Entity>
std::vector<int> feed(Entity &entity, const Pairs &pairs)
{
    std::vector<int> left;
    for (const auto &[code, value] : pairs)
        if (!entity.take(code, value))
            left.push_back(code);
    return left;
}

TEST(TextEntity, TakesTheCodesOfText)
{
    TextEntity text;
    const Pairs pairs = {{5, "2A"},    {8, "0"},     {100, "AcDbText"}, {10, " 1.5"}, {20, "2.5"}, {30, "0"},
                         {40, "0.25"}, {1, "%%uab"}, {50, "30"},        {41, "0.8"},  {51, "15"},  {7, "ROMANS"},
                         {71, "2"},    {72, "1"},    {11, "4"},         {21, "5"},    {31, "0"},   {62, "1"},
                         {100, "AcDbText"}, {73, "2"}, {210, "0"},      {220, "0"},   {230, "-1"}};
    EXPECT_EQ(feed(text, pairs), (std::vector<int>{5, 8, 100, 30, 31, 62, 100}));
    EXPECT_EQ(text.insertion, QPointF(1.5, 2.5));
    EXPECT_EQ(text.alignment, QPointF(4, 5));
    EXPECT_EQ(text.height, 0.25);
    EXPECT_EQ(text.text(), QStringLiteral("%%uab"));
    EXPECT_EQ(text.rotationDegrees, 30);
    EXPECT_EQ(text.widthFactor, 0.8);
    EXPECT_EQ(text.obliqueDegrees, 15);
    EXPECT_EQ(text.style, "ROMANS");
    EXPECT_EQ(text.generation, 2);
    EXPECT_EQ(text.horizontal, 1);
    EXPECT_EQ(text.vertical, 2);
    EXPECT_TRUE(text.extrusion.mirrors());
    EXPECT_TRUE(text.visible());

    // What the file leaves out stays unset, so that the style's value holds.
    TextEntity bare;
    feed(bare, {{10, "0"}, {20, "0"}, {40, "1"}, {1, "x"}});
    EXPECT_FALSE(bare.widthFactor || bare.obliqueDegrees || bare.generation || bare.alignment);
}

TEST(TextEntity, AttributesTakeTheirOwnCodes)
{
    TextEntity attribute(TextEntity::Kind::Attribute);
    // 73 is the field length and 74 the vertical alignment; after 101 come an embedded MTEXT's codes.
    EXPECT_EQ(feed(attribute, {{1, "VALUE"}, {2, "TAG"}, {70, "1"}, {73, "0"}, {74, "3"}, {280, "0"}, {101, "Embedded Object"},
                               {10, "99"}, {1, "other"}, {73, "2"}}),
              (std::vector<int>{280}));
    EXPECT_EQ(attribute.text(), QStringLiteral("VALUE"));
    EXPECT_EQ(attribute.vertical, 3);
    EXPECT_EQ(attribute.insertion, QPointF());
    EXPECT_FALSE(attribute.visible());

    TextEntity definition(TextEntity::Kind::AttributeDefinition);
    EXPECT_EQ(feed(definition, {{1, "default"}, {3, "Prompt?"}, {2, "PART_NO"}}), (std::vector<int>{3}));
    EXPECT_EQ(definition.text(), QStringLiteral("PART_NO")); // a definition shows its tag
    definition.take(70, "1");
    EXPECT_TRUE(definition.visible()); // whatever its flags say

    TextEntity text;
    EXPECT_EQ(feed(text, {{2, "x"}, {70, "1"}, {74, "1"}, {101, "Embedded Object"}}), (std::vector<int>{2, 70, 74, 101}));
}

TEST(TextEntity, TakesTheCodesOfMText)
{
    MTextEntity mtext(DxfTextDecoder::ForHeader("AC1015", "ANSI_1252"));
    const Pairs pairs = {{10, "1"}, {20, "2"},  {40, "2.5"},     {41, "30"}, {71, "5"},     {72, "1"},
                         {3, "first \xE9"}, {3, "second "}, {1, "last"}, {7, "Standard"}, {11, "0"}, {21, "1"},
                         {50, "1.5"},   {44, "1.2"}, {73, "1"},      {42, "9"},  {101, "Embedded Object"}, {10, "5"}};
    EXPECT_EQ(feed(mtext, pairs), (std::vector<int>{72, 73, 42}));
    EXPECT_EQ(mtext.insertion, QPointF(1, 2));
    EXPECT_EQ(mtext.height, 2.5);
    EXPECT_EQ(mtext.referenceWidth, 30);
    EXPECT_EQ(mtext.attachment, 5);
    EXPECT_EQ(mtext.text(), QStringLiteral(u"first ésecond last"));
    EXPECT_EQ(mtext.style, "Standard");
    EXPECT_EQ(mtext.direction, QPointF(0, 1));
    EXPECT_EQ(mtext.rotationDegrees, 1.5);
    EXPECT_EQ(mtext.lineSpacing, 1.2);
}

TEST(TextEntity, TakesTheCodesOfAStyle)
{
    TextStyle style;
    for (const auto &[code, value] : Pairs{{2, "Notes"}, {70, "0"}, {40, "2.5"}, {41, "0.9"}, {50, "12"}, {71, "6"},
                                           {42, "2.5"}, {3, "romans.shx"}, {4, "bigfont.shx"}, {1001, "ACAD"}})
        EXPECT_EQ(TakeStyleCode(style, code, value), code != 42 && code != 1001) << code;
    EXPECT_EQ(style.name, "Notes");
    EXPECT_EQ(style.fixedHeight, 2.5);
    EXPECT_EQ(style.widthFactor, 0.9);
    EXPECT_EQ(style.obliqueDegrees, 12);
    EXPECT_EQ(style.generation, 6);
    EXPECT_EQ(style.fontFile, "romans.shx");
    EXPECT_EQ(style.bigFontFile, "bigfont.shx");
}

TEST(TextEntity, TextWhereANumberBelongsFailsAsTheReaderDoes)
{
    struct Bad
    {
        const char *value;
        int textCode, mtextCode, styleCode;
    };
    const Bad bad[] = {{"abc", 40, 40, 40}, {"1,5", 10, 10, 41}, {"left", 72, 71, 71}, {"1e999", 50, 50, 50}};
    for (const Bad &b : bad) {
        TextEntity text;
        MTextEntity mtext;
        TextStyle style;
        const std::function<void()> attempts[] = {[&] { text.take(b.textCode, b.value); },
                                                  [&] { mtext.take(b.mtextCode, b.value); },
                                                  [&] { TakeStyleCode(style, b.styleCode, b.value); }};
        for (const auto &attempt : attempts) {
            try {
                attempt();
                ADD_FAILURE() << b.value;
            } catch (const ConversionError &e) {
                EXPECT_EQ(e.kind(), ConversionError::Kind::TypeMismatch);
                EXPECT_EQ(e.cause(), QStringLiteral("type mismatch: expected a number, found \"%1\"").arg(QLatin1String(b.value)));
            }
        }
    }
    TextEntity text;
    EXPECT_TRUE(text.take(40, ""));
    EXPECT_EQ(text.height, 0);
    EXPECT_THROW(text.take(72, "1e12"), ConversionError); // a flag out of the 32-bit range
}
} // namespace
