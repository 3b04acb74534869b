/*
 * Tests the setting text rules and the window's boxes and colour swatches. First come the pure
 * rules: which texts count as numbers, and how RoundedSettingText rounds them. Then the Settings
 * fixture checks what leaving a box with Tab does to its text, and that Return or Enter applies
 * the text unrounded. It also checks how the colour dialog's queued answers reach the swatches,
 * and when the canvas takes new colours and sizes. The swatches keep colours with red in the
 * lowest byte.
 */
#include "main_window_fixture.h"

#include "main_window_rules.h"
#include "swatch.h"

#include <QLabel>
#include <QTest>

namespace {
// A text typed into a box, and the text it shows after the focus leaves.
struct RoundCase
{
    const char *typed;
    const char *shown; // once the focus has left the box
};

// Halves round to even, surrounding spaces go, and exponents are written out; any text that is not
// a number, the empty one included, stays as typed.
constexpr RoundCase RoundCases[] = {
    {"2.5", "2"}, {"3.5", "4"}, {"-2.5", "-2"}, {"12.5", "12"}, {"13.5", "14"}, {"0.5", "0"},
    {"7", "7"},   {"-3", "-3"}, {" 4.6 ", "5"}, {"1e3", "1000"}, {"abc", "abc"}, {"", ""},
    {"2.5x", "2.5x"},
};

TEST(SettingText, IsNumericTextAcceptsWhatTheConversionReads)
{
    for (const char *yes : {"17.8", " 1 ", "-2.5", "+3", "1e3", ".5"})
        EXPECT_TRUE(IsNumericText(QString::fromLatin1(yes))) << yes;
    // 1e999 overflows a double, and a comma or an inner space makes the text no number.
    for (const char *no : {"", " ", "abc", "1,2.3", "1e999", "--1", "1 2"})
        EXPECT_FALSE(IsNumericText(QString::fromLatin1(no))) << no;
}

TEST(SettingText, RoundsHalvesToEvenAndLeavesOtherTextsAlone)
{
    for (const RoundCase &c : RoundCases)
        EXPECT_EQ(RoundedSettingText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.shown)) << c.typed;
    // Too large for plain digits: written so that it reads back as the same number.
    EXPECT_EQ(RoundedSettingText(QStringLiteral("1e300")).toDouble(), 1e300);
}

class Settings : public MainWindowTest
{
protected:
    // Focuses the box, replaces its text and presses Tab, so the focus moves on as when a user
    // leaves it.
    void leave(const char *box, const QString &typed)
    {
        QLineEdit *edit = control<QLineEdit>(box);
        edit->setFocus(Qt::MouseFocusReason);
        edit->setText(typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        // A failed ASSERT here ends only this helper, not the calling test.
        ASSERT_FALSE(edit->hasFocus());
    }
};

TEST_F(Settings, LeavingTheDrawWidthOrMarginBoxRoundsItsNumber)
{
    activate();
    // Both boxes get every round case in turn, each replacing the last.
    for (const char *box : {"drawWidthBox", "marginBox"}) {
        for (const RoundCase &c : RoundCases) {
            leave(box, QString::fromLatin1(c.typed));
            EXPECT_EQ(control<QLineEdit>(box)->text(), QString::fromLatin1(c.shown)) << box << " " << c.typed;
        }
    }
}

TEST_F(Settings, LeavingTheMultiplierBoxNeverRoundsIt)
{
    activate();
    // The multiplier keeps both decimals: 17.85 is neither shortened to 17.8 nor rounded to 18.
    leave("multiplierBox", QStringLiteral("17.85"));
    EXPECT_EQ(control<QLineEdit>("multiplierBox")->text(), QStringLiteral("17.85"));
}

TEST_F(Settings, EnterRunsApplyWithTheTextAsItStands)
{
    activate();
    open(writeDxf(QStringLiteral("small.dxf"), LineEntity(1, 1, 2, 2)));
    ASSERT_EQ(window.canvas().width(), 10490.0f);
    QLineEdit *margin = control<QLineEdit>("marginBox");
    margin->setFocus(Qt::MouseFocusReason);
    margin->setText(QStringLiteral("12.5"));
    QTest::keyClick(margin, Qt::Key_Return);
    // 12.5 % of the previous width, not 12 %: the text reached the conversion unrounded.
    EXPECT_EQ(window.canvas().width(), float(10410 + 80 + 12.5 * 10490 / 100));
    // That is 10410 + 80 + 1311.25 = 11801.25 twips. Return applies, but unlike Tab it neither
    // rounds the text nor moves the focus.
    EXPECT_EQ(margin->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(margin->hasFocus());
}

TEST_F(Settings, EnterInEveryBoxRunsApply)
{
    open(writeDxf(QStringLiteral("small.dxf"), LineEntity(1, 1, 2, 2)));
    // The margin is only typed here; the first Enter applies it, so every apply in the loop
    // carries it.
    control<QLineEdit>("marginBox")->setText(QStringLiteral("10"));
    float width = window.canvas().width();
    for (const char *box : {"multiplierBox", "drawWidthBox", "marginBox"}) {
        // Key_Enter is the keypad key, as against the Return used above.
        QTest::keyClick(control<QLineEdit>(box), Qt::Key_Enter);
        // Each apply with a margin adds to the canvas.
        EXPECT_GT(window.canvas().width(), width) << box;
        width = window.canvas().width();
    }
}

struct ColorCase
{
    const char *clicked; // a swatch or its label
    const char *swatch;
};

class ColorChoice : public Settings, public ::testing::WithParamInterface<ColorCase>
{
protected:
    Swatch *swatch() { return control<Swatch>(GetParam().swatch); }
    // A click on the label opens the same colour dialog as a click on the swatch.
    void clickIt() { QTest::mouseClick(control<QWidget>(GetParam().clicked), Qt::LeftButton); }
};

TEST_P(ColorChoice, AChosenColourIsApplied)
{
    // The dialog answers from the fixture's queue and records that it was asked.
    colorAnswers.push_back(QColor(0x12, 0x34, 0x56));
    clickIt();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].dialog, QStringLiteral("color"));
    // The swatch keeps red in the lowest byte, so 0x12, 0x34, 0x56 reads as 0x563412.
    EXPECT_EQ(swatch()->fillColor(), 0x563412u);
}

TEST_P(ColorChoice, CancelChangesNothing)
{
    const Rgb before = swatch()->fillColor();
    // An empty answer is a cancelled dialog.
    colorAnswers.push_back(std::nullopt);
    clickIt();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(swatch()->fillColor(), before);
}

TEST_P(ColorChoice, BlackCanBeChosen)
{
    // White comes first, so that choosing black is a change and shows that zero is taken as a
    // colour.
    colorAnswers.push_back(QColor(Qt::white));
    colorAnswers.push_back(QColor(Qt::black));
    clickIt();
    EXPECT_EQ(swatch()->fillColor(), 0xFFFFFFu);
    clickIt();
    EXPECT_EQ(swatch()->fillColor(), 0x000000u);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ColorChoice,
                         ::testing::Values(ColorCase{"lineColorSwatch", "lineColorSwatch"}, ColorCase{"lineColorLabel", "lineColorSwatch"},
                                           ColorCase{"backColorSwatch", "backColorSwatch"}, ColorCase{"backColorLabel", "backColorSwatch"}),
                         [](const auto &info) { return std::string(info.param.clicked); });

TEST_F(Settings, ANewColourReachesTheCanvasOnlyAtTheNextConversion)
{
    open(writeDxf(QStringLiteral("small.dxf"), LineEntity(1, 1, 2, 2)));
    colorAnswers.push_back(QColor(Qt::red));
    colorAnswers.push_back(QColor(Qt::blue));
    QTest::mouseClick(control<QWidget>("lineColorSwatch"), Qt::LeftButton);
    QTest::mouseClick(control<QWidget>("backColorSwatch"), Qt::LeftButton);
    // The swatches have changed, but the canvas keeps its white lines on black until a conversion.
    EXPECT_EQ(window.canvas().foreColor(), 0xFFFFFFu);
    EXPECT_EQ(window.canvas().backColor(), 0x000000u);
    click("applyButton");
    // In this byte order red is 0x0000FF and blue 0xFF0000; the background fills the picture's
    // corner.
    EXPECT_EQ(window.canvas().foreColor(), 0x0000FFu);
    EXPECT_EQ(window.canvas().backColor(), 0xFF0000u);
    EXPECT_EQ(window.canvas().image().pixel(0, 0), QColor(Qt::blue).rgb());
}
} // namespace

namespace {
TEST_F(Settings, ApplyAtASmallerMultiplierNeverShrinksTheCanvas)
{
    open(writeDxf(QStringLiteral("large.dxf"), LargeDrawing()));
    const float width = window.canvas().width();
    const float height = window.canvas().height();
    ASSERT_GT(width, 10410.0f);
    // 5 is well below the start multiplier of 17.8.
    control<QLineEdit>("multiplierBox")->setText(QStringLiteral("5"));
    click("applyButton");
    ASSERT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window.conversionState().DxfMultiplier, QStringLiteral("5"));
    // Both sizes stay as the larger multiplier made them.
    EXPECT_EQ(window.canvas().width(), width);
    EXPECT_EQ(window.canvas().height(), height);
}
} // namespace
