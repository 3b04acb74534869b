/*
 * Drives the main window through its Open, Save and Apply commands and checks what each one leaves
 * behind: the conversion state, the canvas picture, the title, the canvas tool tip and the files
 * written. The fixture plays the user. open and save answer the file dialog with the given path,
 * and an empty path cancels. Every dialog shown is recorded in asked, and warning texts collect in
 * warnings. Queued answers in confirmAnswers and offerAnswers settle the replace and too-big
 * questions; with none queued the question is declined. A slow conversion is made with a named
 * pipe that holds the reader until the test writes the drawing into it. Plain tests check the name
 * and format rules that Save follows.
 */
#include "main_window_fixture.h"

#include "main_window_rules.h"

#include <QApplication>
#include <QImageReader>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {
using Commands = MainWindowTest;

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected content instead of stopping the test here.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// With no drawing converted there is nothing to save, so the command only beeps and no dialog is
// recorded.
TEST_F(Commands, SaveBeforeAnyConversionOnlyBeeps)
{
    click("saveButton");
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
    EXPECT_EQ(window.conversionState().DxfFileName, path);
    EXPECT_EQ(window.conversionState().DrawingReady, 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Commands, OpenThenSaveWritesTheCanvasAsABmp)
{
    open(writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5)));
    save(folder.path(QStringLiteral("picture.bmp")));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].title, QStringLiteral("Vantorel, save"));
    EXPECT_EQ(asked[1].filter, QStringLiteral("As BMP files only (*.bmp);;PNG (*.png);;JPEG (*.jpg *.jpeg);;TIFF (*.tif *.tiff)"));

    // Pixels are twips divided by 15 and rounded down: 10490 / 15 = 699.3 gives 699, and 6605 / 15
    // = 440.3 gives 440.
    const BmpPicture bmp = ReadBmp(folder.path(QStringLiteral("picture.bmp")));
    // A drawing that fits: 10490 x 6605 twips.
    ASSERT_EQ(bmp.width, 699);
    ASSERT_EQ(bmp.height, 440);
    EXPECT_EQ(bmp.bitsPerPixel, 24);
    // The line runs from x = 267 to 2670 twips (pixels 17.8 to 178) at y = 6605 - 1335 twips (pixel 351.3).
    std::size_t white = 0;
    // Each pixel must be pure black or pure white, and each white one must lie on the line. One
    // row or column of slack past each end absorbs the rounding of the fractional positions; white
    // anywhere else fails.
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
    // The line spans about 178 - 17.8 = 160 columns, so a broken or missing line falls short of
    // 160 white pixels.
    EXPECT_GE(white, 160u);
    // The file holds exactly what the canvas shows.
    const QImage shown = window.canvas().image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            ASSERT_EQ(bmp.at(x, y), shown.pixel(x, y) & 0xFFFFFF) << x << "," << y;
}

// One case of the file name rule: the name typed in the save dialog, and the name that is then
// written.
struct NameCase
{
    const char *chosen;
    const char *written;
};

class PictureName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(PictureName, KeepsAPictureExtensionInAnyCaseElseAddsBmp)
{
    EXPECT_EQ(PictureFileName(QString::fromLatin1(GetParam().chosen)), QString::fromLatin1(GetParam().written));
}

// The extensions bmp, png, jpg, jpeg, tif and tiff are kept in any letter case. Any other name
// gets .bmp appended, including a bare name spelled png and a path whose folder is x.png.
INSTANTIATE_TEST_SUITE_P(SaveCommand, PictureName,
                         ::testing::Values(NameCase{"a.bmp", "a.bmp"}, NameCase{"a.BMP", "a.BMP"},
                                           NameCase{"a.bMp", "a.bMp"}, NameCase{"pic.png", "pic.png"},
                                           NameCase{"pic.JPG", "pic.JPG"}, NameCase{"pic.jpeg", "pic.jpeg"},
                                           NameCase{"pic.tif", "pic.tif"}, NameCase{"pic.tiff", "pic.tiff"},
                                           NameCase{"drawing.dxf", "drawing.dxf.bmp"}, NameCase{"picture", "picture.bmp"},
                                           NameCase{"png", "png.bmp"}, NameCase{"/tmp/x.png/y", "/tmp/x.png/y.bmp"}));

// Case is ignored and only the last extension counts, so a.dxf.bmp is a BMP and a name with no
// extension is one too; jpeg maps to jpg and tif to tiff.
TEST(SaveCommand, TheExtensionChoosesTheFormat)
{
    const std::pair<const char *, const char *> cases[] = {
        {"a.bmp", "bmp"}, {"a.PNG", "png"}, {"a.jpg", "jpg"}, {"a.jpeg", "jpg"},
        {"a.tif", "tiff"}, {"a.TIFF", "tiff"}, {"a.dxf.bmp", "bmp"}, {"a", "bmp"},
    };
    for (const auto &[name, format] : cases)
        EXPECT_EQ(PictureFormatOf(QString::fromLatin1(name)), QByteArray(format)) << name;
}

TEST_F(Commands, SaveWritesTheFormatItsExtensionNamesAndProposesTheDrawingsName)
{
    const QString dxf = writeDxf(QStringLiteral("part.dxf"), LineEntity(1, 1, 2, 2));
    open(dxf);
    // QImageReader reports the format found in the file's content, so a file whose content does
    // not match its extension fails here; a .jpg is reported as jpeg.
    for (const auto &[name, format] : {std::pair{"pic.png", "png"}, std::pair{"pic.jpg", "jpeg"}, std::pair{"pic.tif", "tiff"}}) {
        save(folder.path(QString::fromLatin1(name)));
        QImageReader reader(folder.path(QString::fromLatin1(name)));
        EXPECT_EQ(reader.format(), QByteArray(format)) << name;
        EXPECT_EQ(reader.size(), QSize(699, 440)) << name;
        EXPECT_FALSE(QFileInfo::exists(folder.path(QString::fromLatin1(name)) + QStringLiteral(".bmp"))) << name;
    }
    // asked[0] is the open dialog, so asked[1] is the first save dialog. It proposes the drawing's
    // base name with .bmp, in the drawing's folder.
    ASSERT_EQ(asked[1].dialog, QStringLiteral("save"));
    EXPECT_EQ(asked[1].folder, folder.path(QStringLiteral("part.bmp")));
}

// Saving under the .dxf path itself must not overwrite the drawing: .dxf is no picture extension,
// so .bmp is appended. An upper-case .BMP is kept as typed and gets no second extension.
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

// Apply after a cancelled open must redraw the same drawing; an identical picture shows the
// conversion state was kept whole.
TEST_F(Commands, ACancelledOpenKeepsTheDrawingAndApplyDrawsItAgain)
{
    const QString path = writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5));
    open(path);
    const QImage picture = window.canvas().image();
    open(QString()); // cancelled
    EXPECT_EQ(window.conversionState().DxfFileName, path);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("one.dxf - Vantorel v1.0"));
    click("applyButton");
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(window.canvas().image(), picture);
    save(folder.path(QStringLiteral("again.bmp")));
    const BmpPicture bmp = ReadBmp(folder.path(QStringLiteral("again.bmp")));
    ASSERT_EQ(bmp.width, 699);
    EXPECT_GT(bmp.count(0xFFFFFF), 100u);
}

TEST_F(Commands, AFailedOpenKeepsTheEarlierDrawingItsPictureAndTitle)
{
    const QString good = writeDxf(QStringLiteral("good.dxf"), LineEntity(1, 5, 10, 5));
    open(good);
    const QImage picture = window.canvas().image();
    // This text cannot be read as a line's x. big.dxf passes the size limit and is declined,
    // because no offer answer is queued. missing.dxf does not exist.
    const QString bad = writeDxf(QStringLiteral("bad.dxf"), "0\nLINE\n100\nAcDbLine\n10\nabc\n20\n0\n");
    const QString big = writeDxf(QStringLiteral("big.dxf"), LineEntity(0, 0, 2000, 1200));
    for (const QString &failing : {bad, big, folder.path(QStringLiteral("missing.dxf"))}) {
        open(failing);
        EXPECT_EQ(window.conversionState().DxfFileName, good) << failing.toStdString();
        EXPECT_EQ(window.conversionState().DrawingReady, 1);
        EXPECT_EQ(window.canvas().image(), picture);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("good.dxf - Vantorel v1.0"));
        EXPECT_EQ(canvasView()->toolTip(), good);
    }
    // One warning is expected for each of the three failing opens.
    EXPECT_EQ(warnings.size(), 3);
}

TEST_F(Commands, AFailingConversionIsReportedWithFileAndLineAndTheWindowGoesOn)
{
    // Line 12 holds a text where the line's x is due.
    const QString bad = writeDxf(QStringLiteral("bad.dxf"), "0\nLINE\n100\nAcDbLine\n10\nabc\n20\n0\n");
    open(bad);
    ASSERT_EQ(warnings.size(), 1);
    // The warning carries the path followed by a line number, in the form path:line:, so the user
    // can find the fault in the file.
    EXPECT_TRUE(warnings[0].contains(bad + QStringLiteral(":10:"))) << warnings[0].toStdString();
    EXPECT_EQ(window.conversionState().DrawingReady, 0);
    // The busy cursor set for the conversion must be restored on failure too; a leftover override
    // would keep the pointer busy.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A later good open succeeds with no further warning, so the failure left no state behind.
    open(writeDxf(QStringLiteral("good.dxf"), LineEntity(1, 5, 10, 5)));
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_EQ(window.conversionState().DrawingReady, 1);
}

TEST_F(Commands, ASettingThatIsNoNumberIsReportedOnApply)
{
    open(writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5)));
    control<QLineEdit>("multiplierBox")->setText(QStringLiteral("abc"));
    click("applyButton");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("one.dxf: the DXF multiplier \"abc\" is not a number")))
        << warnings[0].toStdString();
    // The setting is wrong, not the file: no line of it is named.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("\\.dxf:\\d+:")).match(warnings[0]).hasMatch()) << warnings[0].toStdString();
}

TEST_F(Commands, SaveAsksBeforeReplacingTheFileItWouldWrite)
{
    open(writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5)));
    // folder.write creates the file with this content and returns its path.
    const QString earlier = folder.write(QStringLiteral("example.bmp"), "earlier picture");

    // The name typed lacks ".bmp"; the question is about the file with it. No asks for a name
    // again, and cancelling that leaves the file alone.
    confirmAnswers.push_back(false);
    save(folder.path(QStringLiteral("example")));
    // Four dialogs are expected: the open, the save, the replace question, and a second save
    // dialog that the fixture cancels, so nothing is written.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[2].dialog, QStringLiteral("confirm"));
    // The replace question's text is recorded in the filter field, and it names the file with the
    // appended extension.
    EXPECT_TRUE(asked[2].filter.startsWith(QStringLiteral("example.bmp already exists."))) << asked[2].filter.toStdString();
    EXPECT_EQ(asked[3].dialog, QStringLiteral("save"));
    EXPECT_EQ(readAll(earlier), QByteArray("earlier picture"));

    // Yes replaces it with the picture.
    confirmAnswers.push_back(true);
    save(folder.path(QStringLiteral("example")));
    // Two more dialogs follow, the save and the confirm answered yes, after which the file is a
    // real 699-pixel-wide BMP.
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[5].dialog, QStringLiteral("confirm"));
    EXPECT_EQ(ReadBmp(earlier).width, 699);
    EXPECT_TRUE(warnings.isEmpty());
}

// The first dialog has no earlier folder, so it starts empty. After a file is opened, the open
// dialog starts in that file's folder and the save dialog proposes one.bmp there.
TEST_F(Commands, FileDialogsStartInTheLastFolderUsed)
{
    open(QString()); // cancelled
    const QString path = writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5));
    open(path);
    open(QString());
    save(QString());
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_TRUE(asked[0].folder.isEmpty());
    EXPECT_EQ(asked[2].folder, QFileInfo(path).absolutePath());
    EXPECT_EQ(asked[3].folder, QFileInfo(path).absolutePath() + QStringLiteral("/one.bmp"));
}

TEST_F(Commands, TheTitleNamesTheOpenFile)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantorel v1.0"));
    open(writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5)));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("one.dxf - Vantorel v1.0"));
}

TEST_F(Commands, TooBigOffersToOpenAtTheLargestMultiplierThatFits)
{
    // 2000 x 1200 units: 35605 x 21365 pixels at 17.8.
    const QString path = writeDxf(QStringLiteral("big.dxf"), LineEntity(0, 0, 2000, 1200));
    open(path); // Close
    // The offer is recorded as the second dialog, with its message in filter and the text of its
    // accepting button in folder.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].dialog, QStringLiteral("offer"));
    // 2000 x 17.8 = 35600 pixels, plus 5 pixels for the 80-twip margin (80 / 15 = 5.3), gives
    // 35605; likewise 1200 x 17.8 + 5 gives 21365.
    EXPECT_TRUE(asked[1].filter.contains(QStringLiteral("35605 x 21365 pixels"))) << asked[1].filter.toStdString();
    EXPECT_TRUE(asked[1].filter.contains(QStringLiteral("12.9 is the largest that fits"))) << asked[1].filter.toStdString();
    EXPECT_EQ(asked[1].folder, QStringLiteral("Open at 12.9"));
    // The window keeps its limit; the converter makes the larger picture.
    EXPECT_TRUE(asked[1].filter.contains(QStringLiteral("that the window shows")) &&
                asked[1].filter.contains(QStringLiteral("vantorel-convert makes the larger picture")))
        << asked[1].filter.toStdString();
    // Declining opens nothing: the state, the title and the multiplier stay as they were.
    EXPECT_TRUE(window.conversionState().DxfFileName.isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantorel v1.0"));
    EXPECT_EQ(control<QLineEdit>("multiplierBox")->text(), QStringLiteral("17.8"));

    // Accepting opens at the proposed multiplier and writes it into the box.
    offerAnswers.push_back(true);
    open(path);
    EXPECT_EQ(window.conversionState().DxfFileName, path);
    EXPECT_EQ(window.conversionState().DrawingReady, 1);
    EXPECT_EQ(control<QLineEdit>("multiplierBox")->text(), QStringLiteral("12.9"));
    // Canvas width is in twips: 2000 units x 12.9 x 15 twips a pixel, plus 80.
    EXPECT_EQ(window.canvas().width(), 2000 * 12.9 * 15 + 80);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("big.dxf - Vantorel v1.0"));

    // A failed Apply leaves the picture and the extent of the last one that succeeded.
    const QImage picture = window.canvas().image();
    const double maxX = window.conversionState().MaxX;
    // 17.8 was refused as too big for this drawing, so this Apply fails.
    control<QLineEdit>("multiplierBox")->setText(QStringLiteral("17.8"));
    click("applyButton");
    EXPECT_EQ(window.canvas().image(), picture);
    EXPECT_EQ(window.conversionState().MaxX, maxX);
}

// How the user cancels: the dialog's button, or Escape.
class Cancel : public MainWindowTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(Cancel, DuringALongConversionLeavesTheEarlierPicture)
{
    const bool byEscape = GetParam();
    activate();
    open(writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5)));
    // The margin is changed but not applied, so the earlier picture stays; the final Apply shows
    // the value survived the cancelled open.
    control<QLineEdit>("marginBox")->setText(QStringLiteral("5"));
    const QImage picture = window.canvas().image();
    // A copy of the whole state, compared field by field once the open has returned.
    const ConversionState before = window.conversionState();
    const QPoint place = canvasView()->pos();

    // The drawing comes through a pipe, and only once the test sends it: until then the
    // conversion waits, as a long one would.
    const QString pipe = folder.path(QStringLiteral("slow.dxf"));
    // 0600 gives the owner alone read and write access. A nonzero result means no pipe could be
    // made, and the test stops.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    bool cancelled = false;
    std::size_t askedMeanwhile = 0;
    // A zero-delay timer runs this lambda from the event loop. The loop is not spun again until
    // open(pipe) is under way, so the lambda acts while the conversion waits on the pipe.
    QTimer::singleShot(0, &window, [&] {
        // While it runs, the window takes no command.
        click("saveButton");
        click("openButton");
        askedMeanwhile = asked.size();
        QProgressDialog *progress = nullptr;
        // qWaitFor processes events until the progress dialog exists and is visible, or until its
        // default timeout passes.
        const bool shown = QTest::qWaitFor([&] {
            progress = window.findChild<QProgressDialog *>();
            return progress && progress->isVisible();
        });
        EXPECT_TRUE(shown);
        if (shown) {
            EXPECT_TRUE(progress->labelText().contains(QStringLiteral("slow.dxf")));
            QPushButton *cancel = progress->findChild<QPushButton *>();
            if (byEscape)
                QTest::keyClick(progress, Qt::Key_Escape);
            else
                QTest::mouseClick(cancel, Qt::LeftButton);
            // It stays, saying so, until the worker has stopped.
            cancelled = progress->isVisible() && !cancel->isEnabled() &&
                        progress->labelText() == QStringLiteral("Cancelling ...");
        }
        // Writing the drawing ends the worker's blocked read so it can notice the cancel and stop.
        // Opening a pipe for writing waits until a reader holds it.
        QFile sender(pipe);
        if (sender.open(QIODevice::WriteOnly))
            sender.write(EntitiesDxf(LineEntity(0, 0, 50, 40)));
    });
    open(pipe);

    EXPECT_TRUE(cancelled);
    EXPECT_EQ(askedMeanwhile, 2u); // the two opens' dialogs, and none while it ran
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    // Each check compares with the state before the slow open. The cancelled conversion must
    // change nothing, not even where the canvas view stands.
    EXPECT_EQ(window.conversionState().DxfFileName, before.DxfFileName);
    EXPECT_EQ(window.conversionState().MaxX, before.MaxX);
    EXPECT_EQ(window.conversionState().MaxY, before.MaxY);
    EXPECT_EQ(window.canvas().image(), picture);
    EXPECT_EQ(canvasView()->pos(), place);
    EXPECT_EQ(canvasView()->toolTip(), before.DxfFileName);
    EXPECT_EQ(control<QLineEdit>("marginBox")->text(), QStringLiteral("5"));
    // The progress dialog is deleted, not merely hidden, once the worker has stopped.
    EXPECT_EQ(window.findChild<QProgressDialog *>(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The window goes on: Apply converts the earlier drawing with the margin now set.
    click("applyButton");
    // The canvas width is in twips and the picture's width in pixels, hence the factor 15; the
    // margin of 5 makes the canvas wider.
    EXPECT_GT(window.canvas().width(), picture.width() * 15);
}

// The name generator gives each instance a readable suffix instead of an index.
INSTANTIATE_TEST_SUITE_P(Commands, Cancel, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "ByEscape" : "ByItsButton"; });

TEST_F(Commands, AFailedSaveNamesTheFileAndLeavesTheEarlierFileIntact)
{
    open(writeDxf(QStringLiteral("one.dxf"), LineEntity(1, 5, 10, 5)));
    // A name of the longest length a folder allows: no temporary file can be made beside it.
    const QString earlier = folder.write(QString(251, QLatin1Char('p')) + QStringLiteral(".bmp"), "earlier picture");
    confirmAnswers.push_back(true); // replace it
    save(earlier);
    // Replacing is confirmed, yet the write fails. The warning must name the target path, and the
    // earlier content must still be there.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(earlier)) << warnings[0].toStdString();
    EXPECT_EQ(readAll(earlier), QByteArray("earlier picture"));
}

// Closing while the worker waits on the pipe must stop it: the window hides, the progress dialog
// goes, no drawing is marked ready and no warning is raised.
TEST_F(Commands, ClosingTheWindowDuringAConversionStopsIt)
{
    activate();
    const QString pipe = folder.path(QStringLiteral("slow.dxf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QTimer::singleShot(0, &window, [&] {
        EXPECT_TRUE(QTest::qWaitFor([&] {
            auto *progress = window.findChild<QProgressDialog *>();
            return progress && progress->isVisible();
        }));
        // The pipe is still fed after the close so that the blocked read can end.
        window.close();
        QFile sender(pipe);
        if (sender.open(QIODevice::WriteOnly))
            sender.write(EntitiesDxf(LineEntity(0, 0, 50, 40)));
    });
    open(pipe);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.findChild<QProgressDialog *>(), nullptr);
    EXPECT_EQ(window.conversionState().DrawingReady, 0);
    EXPECT_TRUE(warnings.isEmpty());
}
} // namespace
