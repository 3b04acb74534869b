#include "conversion_error.h"
#include "numbers.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
TEST(Numbers, RoundHalfEven)
{
    const std::pair<double, double> cases[] = {{1.5, 2}, {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {2.4999, 2}, {-0.6, -1}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(Numbers, WholeNumberFailsOutsideItsRange)
{
    EXPECT_EQ(WholeNumber(2147483647.0), 2147483647);
    EXPECT_EQ(WholeNumber(-2147483648.4), -2147483647 - 1);
    EXPECT_THROW(WholeNumber(2147483647.5), ConversionError);
    EXPECT_THROW(WholeNumber(std::nan("")), ConversionError);
    EXPECT_THROW(WholeNumber(1e308 * 10), ConversionError);
    EXPECT_EQ(WholeNumber16(32767.4), 32767);
    EXPECT_THROW(WholeNumber16(32767.5), ConversionError);
    EXPECT_THROW(WholeNumber16(-32769), ConversionError);
}

TEST(Numbers, RoundDownSignificantKeepsDigitsWithoutGoingAbove)
{
    const std::pair<double, double> cases[] = {{12.96, 12.9}, {14.99, 14.9}, {0.029993, 0.0299}, {123456, 123000},
                                               {7, 7},        {1, 1},       {0, 0},             {-3, -3}};
    for (const auto &[in, out] : cases) {
        EXPECT_DOUBLE_EQ(RoundDownSignificant(in, 3), out) << in;
        EXPECT_LE(RoundDownSignificant(in, 3), std::max(in, 0.0) * (1 + 1e-15)) << in;
    }
}

TEST(Numbers, SettingTextsReadWithEitherSeparator)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::pair<const char *, double> good[] = {{"17.8", 17.8}, {" 17,8 ", 17.8}, {"-3", -3}, {"1e2", 100}, {"+4", 4}};
    for (const auto &[text, value] : good) {
        double v = 0;
        EXPECT_TRUE(ParseSettingNumber(QString::fromLatin1(text), v)) << text;
        EXPECT_DOUBLE_EQ(v, value) << text;
    }
    const char *bad[] = {"", "  ", "abc", "1e999", "12abc", "1,2,3", "inf"};
    for (const char *text : bad) {
        double v = 0;
        EXPECT_FALSE(ParseSettingNumber(QString::fromLatin1(text), v)) << text;
    }
    QLocale::setDefault(saved);
}

TEST(Numbers, BadSettingNamesTheSetting)
{
    try {
        SettingNumber(QStringLiteral("abc"), "DXF multiplier");
        FAIL();
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.kind(), ConversionError::Kind::InvalidSetting);
        EXPECT_EQ(e.message(), QStringLiteral("the DXF multiplier \"abc\" is not a number"));
    }
}
} // namespace
