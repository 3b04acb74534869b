#include "main_window_fixture.h"

#include "picture_controls.h"
#include "sheet_drawing.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {
// Sheet A of 100 x 50 mm holds a line from (10, 10) to (20, 10); Sheet B, 60 x 30 mm, one at y 20.
QByteArray TwoSheets()
{
    SheetDrawing d;
    d.model = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n30\n21\n5\n";
    d.sheetA = "0\nLINE\n67\n1\n8\n0\n10\n10\n20\n10\n11\n20\n21\n10\n";
    d.sheetB = "0\nLINE\n8\n0\n10\n10\n20\n20\n11\n20\n21\n20\n";
    d.plotB = SheetDrawing::PlotSettingsCodes(60, 30);
    return d.dxf();
}

class LayoutChooser : public MainWindowTest
{
protected:
    QComboBox *chooser() { return control<QComboBox>("layoutChooser"); }
    QStringList offered()
    {
        QStringList names;
        for (int i = 0; i < chooser()->count(); ++i)
            names << chooser()->itemText(i);
        return names;
    }
};

// A drawing with sheets offers Model and then its sheets; one without has no chooser.
TEST_F(LayoutChooser, OfferedWhereTheDrawingHasSheets)
{
    activate();
    open(folder.write(QStringLiteral("sheets.dxf"), TwoSheets()));
    ASSERT_EQ(window.conversionState().DrawingReady, 1);
    EXPECT_TRUE(chooser()->isVisible());
    EXPECT_EQ(offered(), (QStringList{"Model", "Sheet A", "Sheet B"}));
    EXPECT_EQ(chooser()->currentIndex(), 0);

    open(writeDxf(QStringLiteral("plain.dxf"), "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n3\n21\n3\n"));
    ASSERT_EQ(window.conversionState().DrawingReady, 1);
    EXPECT_FALSE(chooser()->isVisible());
    EXPECT_TRUE(window.settings().layout.isEmpty());
}

// Choosing a sheet draws it on its paper, at the multiplier in pixels per millimetre; Model draws model space
// again; opening another drawing starts on its model space.
TEST_F(LayoutChooser, ChoosingASheetDrawsItOnItsPaper)
{
    control<QLineEdit>("multiplierBox")->setText(QStringLiteral("2"));
    open(folder.write(QStringLiteral("sheets.dxf"), TwoSheets()));
    ASSERT_EQ(window.conversionState().DrawingReady, 1);
    const QSize model = window.canvas().image().size();

    chooser()->setCurrentIndex(2);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(window.settings().layout, QStringLiteral("Sheet B"));
    const QImage sheetB = window.canvas().image();
    EXPECT_EQ(sheetB.size(), QSize(120, 60));
    // The line at paper y 20, from x 10 to 20: row 60 - 40, columns 20 to 40.
    EXPECT_EQ(sheetB.pixel(30, 20) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(sheetB.pixel(30, 30) & 0xFFFFFF, 0x000000u);

    chooser()->setCurrentIndex(1);
    EXPECT_EQ(window.canvas().image().size(), QSize(200, 100));
    chooser()->setCurrentIndex(0);
    EXPECT_EQ(window.canvas().image().size(), model);

    chooser()->setCurrentIndex(2);
    open(folder.write(QStringLiteral("again.dxf"), TwoSheets()));
    EXPECT_EQ(chooser()->currentIndex(), 0);
    EXPECT_EQ(window.canvas().image().size(), model);
}

// A sheet that fails to draw leaves the picture shown, and the chooser on it.
TEST_F(LayoutChooser, AFailedSheetPutsTheChooserBack)
{
    open(folder.write(QStringLiteral("sheets.dxf"), TwoSheets()));
    ASSERT_EQ(window.conversionState().DrawingReady, 1);
    const QImage shown = window.canvas().image();
    control<QLineEdit>("drawWidthBox")->setText(QStringLiteral("wide"));
    chooser()->setCurrentIndex(1);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(chooser()->currentIndex(), 0);
    EXPECT_TRUE(window.settings().layout.isEmpty());
    EXPECT_EQ(window.canvas().image(), shown);
}

// In the keyboard order the chooser comes after the designed controls, before the dpi box.
TEST_F(LayoutChooser, TabReachesItBeforeTheDpiBox)
{
    activate();
    open(folder.write(QStringLiteral("sheets.dxf"), TwoSheets()));
    ASSERT_TRUE(chooser()->isVisible());
    const auto *controls = window.findChild<PictureControls *>(QStringLiteral("pictureControls"));
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->focusOrder().first(), chooser());
    chooser()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>("dpiBox"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), chooser());
}
} // namespace

// Fit on a sheet fits what the sheet draws, not model space: Sheet A's line of 10 mm (model space reaches 30
// units) spans the view, at some 69 pixels a millimetre, and the sheet stays chosen.
TEST_F(LayoutChooser, FitOnASheetFitsWhatTheSheetDraws)
{
    activate();
    open(folder.write(QStringLiteral("sheets.dxf"), TwoSheets()));
    ASSERT_EQ(window.conversionState().DrawingReady, 1);
    chooser()->setCurrentIndex(1);
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(window.settings().layout, QStringLiteral("Sheet A"));
    EXPECT_EQ(chooser()->currentIndex(), 1);
    const double multiplier = control<QLineEdit>("multiplierBox")->text().toDouble();
    EXPECT_GE(multiplier, 68.0);
    EXPECT_LE(multiplier, 69.0);
    const QImage image = window.canvas().image();
    EXPECT_LE(image.width(), 694);
    EXPECT_GE(image.width(), 680);
}
