#include "main_window_fixture.h"

#include "main_window_rules.h"
#include "numbers.h"
#include "pan_geometry.h"
#include "swatch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include <cmath>

namespace {
// A drawing of one 30-unit line along y = 5, 12 units from the line in its own linetype, colour and
// lineweight; with $INSUNITS `units` in its header.
QByteArray SwitchDrawing(int units = 0)
{
    return "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + QByteArray::number(units) +
           "\n0\nENDSEC\n"
           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n"
           "0\nLTYPE\n2\nDASHED\n70\n0\n72\n65\n73\n2\n40\n1\n49\n0.5\n49\n-0.5\n0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n"
           "0\nLINE\n8\n0\n6\nDASHED\n62\n1\n370\n100\n10\n1\n20\n5\n30\n0\n11\n31\n21\n5\n31\n0\n"
           "0\nENDSEC\n0\nEOF\n";
}

// Pixels of the canvas that are not background, and those of them that are red.
struct Lit
{
    int any = 0;
    int red = 0;
};

Lit LitPixels(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    Lit lit;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            lit.any += pixel != 0;
            lit.red += pixel == 0xFF0000;
        }
    }
    return lit;
}

class PictureSettings : public MainWindowTest
{
protected:
    QLineEdit *dpiBox() { return control<QLineEdit>("dpiBox"); }
    QLineEdit *multiplierBox() { return control<QLineEdit>("multiplierBox"); }
    // Types `text` into `box` as the user would, replacing what it held.
    void type(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    double dpiOfPicture() { return window.canvas().image().dotsPerMeterX() * 0.0254; }
};

// Each switch, changed by the user, draws the open drawing again at once, and reaches the settings.
struct SwitchCase
{
    const char *name;
    std::function<void(MainWindow &)> flip;
    std::function<bool(const Lit &before, const Lit &after)> changed;
    std::function<bool(const DrawingSettings &)> reached;
};

const SwitchCase SwitchCases[] = {
    {"drawingColors",
     [](MainWindow &w) { w.findChild<QCheckBox *>(QStringLiteral("drawingColorsBox"))->click(); },
     [](const Lit &before, const Lit &after) { return before.red == 0 && after.red == after.any && after.any > 0; },
     [](const DrawingSettings &s) { return s.drawingColors; }},
    {"linetypesOff",
     [](MainWindow &w) { w.findChild<QCheckBox *>(QStringLiteral("linetypesBox"))->click(); },
     // Continuous, the line lights the gaps its dashes left.
     [](const Lit &before, const Lit &after) { return after.any > before.any + 100; },
     [](const DrawingSettings &s) { return !s.linetypes; }},
    {"lineWeightsOn",
     [](MainWindow &w) { w.findChild<QComboBox *>(QStringLiteral("lineWeightsChoice"))->setCurrentIndex(1); },
     // 1 mm at 17.8 pixels a millimetre: a band, not a line of one pixel.
     [](const Lit &before, const Lit &after) { return after.any > 10 * before.any; },
     [](const DrawingSettings &s) { return s.lineWeights == DrawingSettings::LineWeights::On; }},
};

class PictureSwitch : public PictureSettings, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(PictureSwitch, RedrawsTheOpenDrawingAtOnce)
{
    const SwitchCase &c = GetParam();
    open(folder.write(QStringLiteral("switch.dxf"), SwitchDrawing()));
    ASSERT_EQ(window.conversionState().DrawingReady, 1) << warnings.join(QLatin1Char('\n')).toStdString();
    const Lit before = LitPixels(window.canvas().image());
    ASSERT_GT(before.any, 0);
    c.flip(window);
    const Lit after = LitPixels(window.canvas().image());
    EXPECT_TRUE(c.changed(before, after)) << before.any << "/" << before.red << " -> " << after.any << "/" << after.red;
    EXPECT_TRUE(c.reached(window.settings()));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_P(PictureSwitch, BeforeAnyDrawingWaitsForTheOpen)
{
    const SwitchCase &c = GetParam();
    c.flip(window);
    EXPECT_EQ(window.conversionState().DrawingReady, 0);
    EXPECT_EQ(LitPixels(window.canvas().image()).any, 0);
    EXPECT_TRUE(c.reached(window.settings()));
    open(folder.write(QStringLiteral("switch.dxf"), SwitchDrawing()));
    EXPECT_TRUE(c.reached(window.settings()));
    EXPECT_EQ(window.conversionState().DrawingReady, 1);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, PictureSwitch, ::testing::ValuesIn(SwitchCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A switch or a layer box redraws with the view where it stood, not where a fresh picture starts.
TEST_F(PictureSettings, ASwitchOrALayerBoxKeepsTheViewWhereItStands)
{
    const QByteArray dxf = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
                           "0\nLAYER\n2\nWalls\n70\n0\n62\n1\n"
                           "0\nLAYER\n2\nNotes\n70\n0\n62\n3\n"
                           "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                           "0\nLINE\n8\nWalls\n10\n0\n20\n0\n11\n200\n21\n100\n"
                           "0\nLINE\n8\nNotes\n10\n0\n20\n100\n11\n200\n21\n0\n"
                           "0\nENDSEC\n0\nEOF\n";
    open(folder.write(QStringLiteral("large.dxf"), dxf));
    ASSERT_EQ(window.conversionState().DrawingReady, 1);
    QScrollBar *across = control<QScrollBar>("horizontalBar");
    QScrollBar *down = control<QScrollBar>("verticalBar");
    across->setValue(20000);
    down->setValue(10000);
    const QPoint place = canvasView()->pos();
    const std::function<void()> switches[] = {
        [&] { control<QCheckBox>("linetypesBox")->click(); },
        [&] { control<QCheckBox>("drawingColorsBox")->click(); },
        [&] { control<QComboBox>("lineWeightsChoice")->setCurrentIndex(2); },
        [&] { control<QListWidget>("layerList")->item(1)->setCheckState(Qt::Unchecked); },
    };
    for (const auto &flip : switches) {
        flip();
        EXPECT_EQ(across->value(), 20000);
        EXPECT_EQ(down->value(), 10000);
        EXPECT_EQ(canvasView()->pos(), place);
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PictureSettings, AFailedRedrawPutsTheSwitchBack)
{
    open(folder.write(QStringLiteral("switch.dxf"), SwitchDrawing()));
    ASSERT_EQ(window.conversionState().DrawingReady, 1);
    const QImage shown = window.canvas().image();
    // The draw width is read at the redraw: a text that is no number fails it.
    control<QLineEdit>("drawWidthBox")->setText(QStringLiteral("wide"));
    control<QCheckBox>("linetypesBox")->click();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(control<QCheckBox>("linetypesBox")->isChecked());
    EXPECT_TRUE(window.settings().linetypes);
    EXPECT_EQ(window.canvas().image(), shown);
}

// The dpi box: after an open it says the dpi that the multiplier makes of the drawing's unit; a dpi typed
// sets the multiplier so that an inch of the drawing is that many pixels, and the picture records it.
struct DpiCase
{
    int insunits;            // 0: none, the unit assumed mm
    const char *shownDpi;    // at the start multiplier 17.8
    const char *typedDpi;
    const char *multiplier;  // what the typed dpi makes
};

constexpr DpiCase DpiCases[] = {
    {0, "452.1", "254", "10"},
    {1, "17.8", "300", "300"},     // inches
    {4, "452.1", "127", "5"},      // millimetres
    {4, "452.1", "300", "11.8"},   // shown to three digits; the picture still records 300 dpi
    {5, "45.21", "2.54", "1"},     // centimetres
    {6, "0.4521", "0.254", "10"},  // metres
};

class DpiBox : public PictureSettings, public ::testing::WithParamInterface<DpiCase>
{
};

TEST_P(DpiBox, ShowsTheDpiAndATypedDpiSetsTheMultiplier)
{
    const DpiCase &c = GetParam();
    activate();
    open(folder.write(QStringLiteral("unit.dxf"), SwitchDrawing(c.insunits)));
    ASSERT_EQ(window.conversionState().DrawingReady, 1) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dpiBox()->text(), QString::fromLatin1(c.shownDpi));

    type(dpiBox(), QString::fromLatin1(c.typedDpi));
    EXPECT_EQ(multiplierBox()->text(), QString::fromLatin1(c.multiplier)); // as it is typed
    QTest::keyClick(dpiBox(), Qt::Key_Return);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window.settings().dpi, QString::fromLatin1(c.typedDpi));
    EXPECT_EQ(multiplierBox()->text(), QString::fromLatin1(c.multiplier));
    EXPECT_EQ(dpiBox()->text(), QString::fromLatin1(c.typedDpi));
    double multiplier = 0;
    ASSERT_TRUE(ParseSettingNumber(window.conversionState().DxfMultiplier, multiplier));
    EXPECT_NEAR(multiplier, QString::fromLatin1(c.multiplier).toDouble(), QString::fromLatin1(c.multiplier).toDouble() * 0.005);
    EXPECT_NEAR(dpiOfPicture(), QString::fromLatin1(c.typedDpi).toDouble(), 0.03);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, DpiBox, ::testing::ValuesIn(DpiCases),
                         [](const auto &info) {
                             return "insunits" + std::to_string(info.param.insunits) + "_" + std::to_string(info.index);
                         });

TEST_F(PictureSettings, AMultiplierTypedAfterADpiHoldsAgainAndTheDpiFollows)
{
    activate();
    open(folder.write(QStringLiteral("inch.dxf"), SwitchDrawing(1)));
    type(dpiBox(), QStringLiteral("300"));
    QTest::keyClick(dpiBox(), Qt::Key_Return);
    type(multiplierBox(), QStringLiteral("20"));
    EXPECT_EQ(dpiBox()->text(), QStringLiteral("20"));
    EXPECT_TRUE(window.settings().dpi.isEmpty());
    QTest::keyClick(multiplierBox(), Qt::Key_Return);
    EXPECT_NEAR(dpiOfPicture(), 20, 0.03);

    // A zoom steps the multiplier, whatever was typed last; the dpi box follows.
    type(dpiBox(), QStringLiteral("100"));
    QTest::keyClick(dpiBox(), Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(multiplierBox()->text(), MultiplierText(ZoomedMultiplier(100, 1)));
    EXPECT_EQ(dpiBox()->text(), MultiplierText(ZoomedMultiplier(100, 1)));
    EXPECT_TRUE(window.settings().dpi.isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PictureSettings, ADpiTypedBeforeTheOpenSizesTheDrawingInItsOwnUnit)
{
    activate();
    type(dpiBox(), QStringLiteral("96"));
    EXPECT_EQ(multiplierBox()->text(), QStringLiteral("17.8")); // no unit known yet
    open(folder.write(QStringLiteral("inch.dxf"), SwitchDrawing(1)));
    EXPECT_EQ(multiplierBox()->text(), QStringLiteral("96"));
    EXPECT_NEAR(dpiOfPicture(), 96, 0.03);
}

TEST_F(PictureSettings, ADpiThatIsNoNumberIsReportedAndTheWindowGoesOn)
{
    activate();
    open(folder.write(QStringLiteral("inch.dxf"), SwitchDrawing(1)));
    const QImage shown = window.canvas().image();
    type(dpiBox(), QStringLiteral("fine"));
    QTest::keyClick(dpiBox(), Qt::Key_Return);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("dpi"))) << warnings.front().toStdString();
    EXPECT_EQ(window.canvas().image(), shown);
}

// The window's size and its last settings come back at the next start, from the memory file.
class Memory : public PictureSettings
{
protected:
    // A second window, as the next run of the program starts it.
    std::unique_ptr<MainWindow> nextRun()
    {
        auto next = std::make_unique<MainWindow>();
        prepare(*next);
        next->load();
        return next;
    }
};

TEST_F(Memory, TheSizeAndTheLastSettingsComeBack)
{
    activate();
    multiplierBox()->setText(QStringLiteral("12.5"));
    control<QLineEdit>("drawWidthBox")->setText(QStringLiteral("2"));
    control<QLineEdit>("marginBox")->setText(QStringLiteral("5"));
    control<Swatch>("lineColorSwatch")->setFillColor(0x0000FF);
    control<Swatch>("backColorSwatch")->setFillColor(0x336699);
    control<QCheckBox>("drawingColorsBox")->click();
    control<QCheckBox>("linetypesBox")->click();
    control<QComboBox>("lineWeightsChoice")->setCurrentIndex(2);
    window.resize(900, 700);
    window.close();

    const std::unique_ptr<MainWindow> next = nextRun();
    EXPECT_EQ(next->size(), QSize(900, 700));
    const DrawingSettings s = next->settings();
    EXPECT_EQ(s.multiplier, QStringLiteral("12.5"));
    EXPECT_EQ(s.drawWidth, QStringLiteral("2"));
    EXPECT_EQ(s.margin, QStringLiteral("5"));
    EXPECT_EQ(s.lineColor, 0x0000FFu);
    EXPECT_EQ(s.backColor, 0x336699u);
    EXPECT_TRUE(s.drawingColors);
    EXPECT_FALSE(s.linetypes);
    EXPECT_EQ(s.lineWeights, DrawingSettings::LineWeights::Off);
    EXPECT_TRUE(s.dpi.isEmpty());
    // The canvas waits in the remembered background.
    EXPECT_EQ(next->canvas().image().pixel(0, 0) & 0xFFFFFF, 0x996633u);
}

TEST_F(Memory, ADpiTypedLastComesBackAsTheDpi)
{
    activate();
    type(dpiBox(), QStringLiteral("300"));
    window.close();
    const std::unique_ptr<MainWindow> next = nextRun();
    EXPECT_EQ(next->settings().dpi, QStringLiteral("300"));
}

TEST_F(Memory, AMaximisedWindowStartsMaximised)
{
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.close();
    const std::unique_ptr<MainWindow> next = nextRun();
    EXPECT_TRUE(next->windowState() & Qt::WindowMaximized);
}

TEST_F(Memory, ASlipInABoxIsNotRememberedAndNothingStartsAsDesigned)
{
    // Nothing remembered yet: the designed start.
    EXPECT_EQ(window.settings().multiplier, QStringLiteral("17.8"));
    EXPECT_TRUE(window.settings().linetypes);
    multiplierBox()->setText(QStringLiteral("12.5"));
    window.close();
    const std::unique_ptr<MainWindow> second = nextRun();
    second->findChild<QLineEdit *>(QStringLiteral("multiplierBox"))->setText(QStringLiteral("12,5x"));
    second->close();
    const std::unique_ptr<MainWindow> third = nextRun();
    EXPECT_EQ(third->settings().multiplier, QStringLiteral("12.5"));
}
} // namespace
