#include "conversion_error.h"
#include "dxf_reader.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> cutAll(const TestFolder &folder, const QByteArray &content, std::vector<qint64> *lines = nullptr)
{
    DxfReader reader(folder.write(QStringLiteral("values.txt"), content));
    std::vector<std::string> values;
    for (;;) {
        try {
            values.emplace_back(reader.next());
            if (lines)
                lines->push_back(reader.line());
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.kind(), ConversionError::Kind::EndOfFile);
            return values;
        }
    }
}

struct CutCase
{
    const char *name;
    QByteArray content;
    std::vector<std::string> values;
};

class ValueCutting : public testing::TestWithParam<CutCase>
{
};

TEST_P(ValueCutting, CutsAsExpected)
{
    TestFolder folder;
    EXPECT_EQ(cutAll(folder, GetParam().content), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ValueCutting,
    testing::Values(CutCase{"OneValuePerLine", "0\nLINE\n", {"0", "LINE"}},
                    CutCase{"CommaSplitsALine", "a,b\nc\n", {"a", "b", "c"}},
                    CutCase{"QuotesHoldCommas", "\"a,b\",c\n", {"a,b", "c"}},
                    CutCase{"TextAfterClosingQuoteIsDropped", "\"q\" tail,z\n", {"q", "z"}},
                    CutCase{"UnclosedQuoteEndsAtLineEnd", "\"open\nnext\n", {"open", "next"}},
                    CutCase{"EmptyLinesAreEmptyValues", "\n\nx\n", {"", "", "x"}},
                    CutCase{"CommaAtLineEndLeavesAnEmptyValue", "a,\nb\n", {"a", "", "b"}},
                    CutCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                    CutCase{"LoneLf", "a\nb", {"a", "b"}},
                    CutCase{"LoneCr", "a\rb\r", {"a", "b"}},
                    CutCase{"BlanksAroundAreDropped", "  x \t\n\t 7\n", {"x", "7"}},
                    CutCase{"QuotedBlanksStay", "\" x \"\n", {" x "}},
                    CutCase{"NoFinalLineEnd", "last", {"last"}},
                    CutCase{"ByteOrderMarkIsSkipped", "\xEF\xBB\xBF" "0\nLINE\n", {"0", "LINE"}},
                    CutCase{"ByteOrderMarkCountsOnlyAtTheStart", "a\n\xEF\xBB\xBF" "b\n", {"a", "\xEF\xBB\xBF" "b"}},
                    CutCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}}),
    [](const testing::TestParamInfo<CutCase> &info) { return std::string(info.param.name); });

TEST(Reader, CountsLinesOverEveryKindOfLineEnd)
{
    TestFolder folder;
    std::vector<qint64> lines;
    cutAll(folder, "a\r\nb\rc\nd,e\n\nf\n", &lines);
    EXPECT_EQ(lines, (std::vector<qint64>{1, 2, 3, 4, 4, 5, 6}));
}

TEST(Reader, CutsValuesAcrossBlockBoundaries)
{
    TestFolder folder;
    QByteArray content;
    const int count = 400000; // several 1 MiB blocks
    for (int i = 0; i < count; ++i)
        content += QByteArray::number(i) + (i % 3 == 0 ? "\r\n" : "\n");
    const auto values = cutAll(folder, content);
    ASSERT_EQ(values.size(), std::size_t(count));
    for (int i = 0; i < count; i += 9973)
        EXPECT_EQ(values[std::size_t(i)], std::to_string(i));
}

struct ValueCase
{
    const char *text;
    DxfValue::Kind kind;
    double number;
};

TEST(Reader, ReadValueTellsNumbersFromTexts)
{
    const ValueCase cases[] = {
        {"12", DxfValue::Kind::Number, 12},       {" -1.5e3", DxfValue::Kind::Number, -1500},
        {"+5", DxfValue::Kind::Number, 5},        {".5", DxfValue::Kind::Number, 0.5},
        {"1e-400", DxfValue::Kind::Number, 0},    {"", DxfValue::Kind::Empty, 0},
        {"AcDbLine", DxfValue::Kind::Text, 0},    {"1e", DxfValue::Kind::Text, 0},
        {"inf", DxfValue::Kind::Text, 0},         {"nan", DxfValue::Kind::Text, 0},
        {"1e400", DxfValue::Kind::Text, 0},       {"0x10", DxfValue::Kind::Text, 0},
        {"--1", DxfValue::Kind::Text, 0},         {"1 2", DxfValue::Kind::Text, 0},
    };
    TestFolder folder;
    for (const ValueCase &c : cases) {
        DxfReader reader(folder.write(QStringLiteral("v.txt"), QByteArray(c.text) + "\n"));
        const DxfValue v = reader.ReadValue();
        EXPECT_EQ(v.kind(), c.kind) << c.text;
        if (c.kind != DxfValue::Kind::Text)
            EXPECT_EQ(v.number(), c.number) << c.text;
        else
            EXPECT_THROW(v.number(), ConversionError) << c.text;
    }
}

TEST(Reader, ValuesCompareWithNumbersAndTextsApart)
{
    EXPECT_TRUE(DxfValue().equals(0.0));
    EXPECT_TRUE(DxfValue::fromNumber(10).equals(10.0));
    EXPECT_FALSE(DxfValue::fromText("10").equals(10.0));
    EXPECT_TRUE(DxfValue::fromText("ELLIPSE").equals("ELLIPSE"));
    EXPECT_FALSE(DxfValue::fromText("Ellipse").equals("ELLIPSE"));
    EXPECT_FALSE(DxfValue::fromNumber(0).equals(""));
}

TEST(Reader, ReadIntegerRoundsHalvesToEven)
{
    const std::pair<const char *, qint32> cases[] = {
        {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"0.5", 0}, {"abc", 0}, {"", 0}, {"2147483647.4", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    TestFolder folder;
    for (const auto &[text, expected] : cases) {
        DxfReader reader(folder.write(QStringLiteral("i.txt"), QByteArray(text) + "\n"));
        EXPECT_EQ(reader.ReadInteger(), expected) << text;
    }
}

TEST(Reader, ReadIntegerOverflowNamesTheLine)
{
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("o.txt"), "1\n2147483648\n");
    DxfReader reader(path);
    reader.ReadInteger();
    try {
        reader.ReadInteger();
        FAIL() << "no overflow";
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.kind(), ConversionError::Kind::Overflow);
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.file(), path);
    }
}

TEST(Reader, GroupCodesAreWholeNumbers)
{
    TestFolder folder;
    DxfReader reader(folder.write(QStringLiteral("g.txt"), "  0\n100\nAcDbLine\n"));
    EXPECT_EQ(reader.ReadGroupCode(), 0);
    EXPECT_EQ(reader.ReadGroupCode(), 100);
    try {
        reader.ReadGroupCode();
        FAIL() << "text taken as a group code";
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.kind(), ConversionError::Kind::BadFile);
        EXPECT_EQ(e.line(), 3);
        EXPECT_TRUE(e.message().contains(QStringLiteral("invalid group code \"AcDbLine\"")));
    }
}

TEST(Reader, RefusesFilesThatAreNotTextDxf)
{
    TestFolder folder;
    const std::pair<QByteArray, ConversionError::Kind> cases[] = {
        {QByteArray("AutoCAD Binary DXF\r\n\x1a\0\0\0", 25), ConversionError::Kind::BadFile},
        {QByteArray("0\nSEC\0TION\n", 12), ConversionError::Kind::BadFile},
    };
    for (const auto &[content, kind] : cases) {
        try {
            DxfReader reader(folder.write(QStringLiteral("b.dxf"), content));
            for (;;)
                reader.next();
        } catch (const ConversionError &e) {
            EXPECT_EQ(e.kind(), kind) << e.message().toStdString();
        }
    }
    try {
        DxfReader reader(folder.path(QStringLiteral("missing.dxf")));
        FAIL() << "opened a missing file";
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.kind(), ConversionError::Kind::OpenFailed);
    }
}
} // namespace
