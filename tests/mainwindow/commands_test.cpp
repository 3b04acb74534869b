#include "form_fixture.h"

#include "form1_rules.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace {
using Commands = FormTest;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(Commands, SaveBeforeAnyConversionOnlyBeeps)
{
    click("Command2");
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(asked.empty());
}

TEST_F(Commands, OpenAsksForADxfFileAndShowsItsPathOnTheCanvas)
{
    const QString path = writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5));
    open(path);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Vantorel, select a DXF drawing"));
    EXPECT_EQ(asked[0].filter, QStringLiteral("DXF files only (*.dxf)"));
    EXPECT_EQ(canvasView()->toolTip(), path);
    EXPECT_EQ(form.conversionState().DxfFileName, path);
    EXPECT_EQ(form.conversionState().DrawingReady, 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Commands, OpenThenSaveWritesTheCanvasAsABmp)
{
    open(writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5)));
    save(folder.path(QStringLiteral("picture.bmp")));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].title, QStringLiteral("Vantorel, save"));
    EXPECT_EQ(asked[1].filter, QStringLiteral("As BMP files only (*.bmp)"));

    const BmpPicture bmp = ReadBmp(folder.path(QStringLiteral("picture.bmp")));
    // A drawing that fits: 10490 x 6605 twips.
    ASSERT_EQ(bmp.width, 699);
    ASSERT_EQ(bmp.height, 440);
    EXPECT_EQ(bmp.bitsPerPixel, 24);
    // The line runs from x = 267 to 2670 twips (pixels 17.8 to 178) at y = 6605 - 1335 twips (pixel 351.3).
    std::size_t white = 0;
    for (int y = 0; y < bmp.height; ++y) {
        for (int x = 0; x < bmp.width; ++x) {
            const std::uint32_t p = bmp.at(x, y);
            ASSERT_TRUE(p == 0x000000 || p == 0xFFFFFF) << x << "," << y;
            if (p == 0xFFFFFF) {
                ++white;
                EXPECT_NEAR(y, 351, 1) << x;
                EXPECT_TRUE(x >= 17 && x <= 179) << x;
            }
        }
    }
    EXPECT_GE(white, 160u);
    // The file holds exactly what the canvas shows.
    const QImage shown = form.canvas().image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            ASSERT_EQ(bmp.at(x, y), shown.pixel(x, y) & 0xFFFFFF) << x << "," << y;
}

struct NameCase
{
    const char *chosen;
    const char *written;
};

class BmpName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(BmpName, AddsTheExtensionUnlessOneOfThreeSpellingsEndsTheName)
{
    EXPECT_EQ(BmpFileName(QString::fromLatin1(GetParam().chosen)), QString::fromLatin1(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(SaveCommand, BmpName,
                         ::testing::Values(NameCase{"a.bmp", "a.bmp"}, NameCase{"a.BMP", "a.BMP"},
                                           NameCase{"a.Bmp", "a.Bmp"}, NameCase{"a.bMp", "a.bMp.bmp"},
                                           NameCase{"a.BMp", "a.BMp.bmp"}, NameCase{"drawing.dxf", "drawing.dxf.bmp"},
                                           NameCase{"picture", "picture.bmp"}, NameCase{"bmp", "bmp.bmp"},
                                           NameCase{"/tmp/x.bmp/y", "/tmp/x.bmp/y.bmp"}));

TEST_F(Commands, SaveUnderTheDrawingsOwnNameWritesItBesideIt)
{
    const QString dxf = writeDxf(QStringLiteral("part.dxf"), LineEntity(1, 1, 2, 2));
    open(dxf);
    save(dxf);
    EXPECT_EQ(ReadBmp(dxf + QStringLiteral(".bmp")).width, 699);
    save(folder.path(QStringLiteral("upper.BMP")));
    EXPECT_EQ(ReadBmp(folder.path(QStringLiteral("upper.BMP"))).width, 699);
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("upper.BMP.bmp"))));
}

TEST_F(Commands, ApplyAfterACancelledOpenLeavesAnEmptyCanvasThatSaveStillWrites)
{
    const QString path = writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5));
    open(path);
    open(QString()); // cancelled
    EXPECT_TRUE(form.conversionState().DxfFileName.isEmpty());
    EXPECT_EQ(canvasView()->toolTip(), path);
    click("Command5");
    EXPECT_TRUE(warnings.isEmpty());
    save(folder.path(QStringLiteral("empty.bmp")));
    const BmpPicture bmp = ReadBmp(folder.path(QStringLiteral("empty.bmp")));
    ASSERT_EQ(bmp.width, 699);
    ASSERT_EQ(bmp.height, 440);
    EXPECT_EQ(bmp.count(0x000000), bmp.pixels.size());
}

TEST_F(Commands, AFailingConversionIsReportedWithFileAndLineAndTheWindowGoesOn)
{
    // Line 12 holds a text where the line's x is due.
    const QString bad = writeDxf(QStringLiteral("bad.dxf"), "0\nLINE\n100\nAcDbLine\n10\nabc\n20\n0\n");
    open(bad);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(bad + QStringLiteral(":10:"))) << warnings[0].toStdString();
    EXPECT_EQ(form.conversionState().DrawingReady, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    open(writeDxf(QStringLiteral("good.dxf"), LineEntity(1, 5, 10, 5)));
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_EQ(form.conversionState().DrawingReady, 1);
}

TEST_F(Commands, ASettingThatIsNoNumberIsReportedOnApply)
{
    open(writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5)));
    control<QLineEdit>("Text1")->setText(QStringLiteral("abc"));
    click("Command5");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("one.dxf"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("\"abc\""))) << warnings[0].toStdString();
}

TEST_F(Commands, AFailedSaveNamesTheFileAndLeavesTheEarlierFileIntact)
{
    open(writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5)));
    // A name of the longest length a folder allows: no temporary file can be made beside it.
    const QString earlier = folder.write(QString(251, QLatin1Char('p')) + QStringLiteral(".bmp"), "earlier picture");
    save(earlier);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(earlier)) << warnings[0].toStdString();
    EXPECT_EQ(readAll(earlier), QByteArray("earlier picture"));
}
} // namespace
