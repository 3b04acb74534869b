#include "conversion_error.h"
#include "picture_file.h"
#include "raster_canvas.h"
#include "render_drawing.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <sys/types.h>

#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

namespace {
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;

TEST(Picture, ConvertedDrawingReadsBackPixelByPixel)
{
    TestFolder folder;
    // At multiplier 1: a horizontal line on pixel row 400 from x 10 to 20, and a point.
    const QString dxf = folder.write(QStringLiteral("d.dxf"),
                                     EntitiesDxf("0\nLINE\n100\nAcDbLine\n10\n10\n20\n40.4666666666667\n30\n0\n"
                                                 "11\n20\n21\n40.4666666666667\n31\n0\n"
                                                 "0\nPOINT\n100\nAcDbPoint\n10\n101\n20\n101\n30\n0\n"));
    ConversionState state;
    RasterCanvas canvas;
    HeadlessViewport viewport;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    PrepareNewDrawing(state, canvas, dxf);
    RenderDrawing(state, settings, canvas, viewport);

    const QString bmp = folder.path(QStringLiteral("d.bmp"));
    SavePicture(canvas.image(), bmp);
    const BmpPicture pic = ReadBmp(bmp);
    ASSERT_EQ(pic.width, 699); // 10490 twips
    ASSERT_EQ(pic.height, 440); // 6605 twips
    EXPECT_EQ(pic.bitsPerPixel, 24);
    EXPECT_EQ(pic.compression, 0);
    // The line: y = 40.4667 units = 607 twips up from the bottom edge at 6605, so row (6605 - 607) / 15 = 399.9.
    for (int x = 10; x < 20; ++x)
        EXPECT_EQ(pic.at(x, 399), White) << x;
    // The point: (101 - 1) x 15 = 1500 twips right and up: pixel (100, (6605 - 1500) / 15 = 340.3).
    EXPECT_EQ(pic.at(100, 340), White);
    EXPECT_EQ(pic.count(White), 10u + 1u + (pic.at(20, 399) == White ? 1u : 0u));
    EXPECT_EQ(pic.count(White) + pic.count(Black), std::size_t(699 * 440));
}

TEST(Picture, ColoursAreWrittenAsTheCanvasShowsThem)
{
    TestFolder folder;
    const QString dxf = folder.write(QStringLiteral("c.dxf"), EntitiesDxf("0\nPOINT\n100\nAcDbPoint\n10\n3\n20\n3\n30\n0\n"));
    ConversionState state;
    RasterCanvas canvas;
    HeadlessViewport viewport;
    DrawingSettings settings;
    settings.lineColor = 0x0080FF;  // orange: red FF, green 80
    settings.backColor = 0x402010;  // blue 40, green 20, red 10
    PrepareNewDrawing(state, canvas, dxf);
    RenderDrawing(state, settings, canvas, viewport);
    const QString bmp = folder.path(QStringLiteral("c.bmp"));
    SavePicture(canvas.image(), bmp);
    const BmpPicture pic = ReadBmp(bmp);
    EXPECT_EQ(pic.count(0xFF8000), 1u);
    EXPECT_EQ(pic.count(0x102040), std::size_t(pic.width * pic.height - 1));
}

TEST(Picture, FailedSaveLeavesTheEarlierFileAlone)
{
    TestFolder folder;
    RasterCanvas canvas;
    // A target whose folder does not exist cannot be written.
    const QString missing = folder.path(QStringLiteral("no/such/folder/p.bmp"));
    try {
        SavePicture(canvas.image(), missing);
        FAIL();
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.kind(), ConversionError::Kind::WriteFailed);
        EXPECT_EQ(e.file(), missing);
    }
    // A directory in the target's place is not replaced.
    const QString dirTarget = folder.path(QStringLiteral("taken.bmp"));
    QDir().mkpath(dirTarget);
    EXPECT_THROW(SavePicture(canvas.image(), dirTarget), ConversionError);
    EXPECT_TRUE(QFileInfo(dirTarget).isDir());
    EXPECT_EQ(QDir(folder.path(QString())).entryList(QDir::Files).size(), 0);
}

TEST(Picture, PngOnRequest)
{
    TestFolder folder;
    RasterCanvas canvas;
    const QString png = folder.path(QStringLiteral("p.png"));
    SavePicture(canvas.image(), png, PictureFormat::Png);
    QFile f(png);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(4), QByteArray("\x89PNG"));
}
TEST(Picture, DevicesAreWrittenAndNeverReplaced)
{
    RasterCanvas canvas;
    struct Case
    {
        const char *device;
        bool fails;
    };
    for (const Case c : {Case{"/dev/null", false}, Case{"/dev/full", true}}) {
        SCOPED_TRACE(c.device);
        struct stat before {};
        if (::stat(c.device, &before) != 0 || !S_ISCHR(before.st_mode))
            GTEST_SKIP() << c.device << " is not a device here";
        try {
            SavePicture(canvas.image(), QString::fromLatin1(c.device), QByteArrayLiteral("bmp"));
            EXPECT_FALSE(c.fails);
        } catch (const ConversionError &e) {
            EXPECT_TRUE(c.fails) << e.message().toStdString();
            EXPECT_EQ(e.kind(), ConversionError::Kind::WriteFailed);
        }
        struct stat after {};
        ASSERT_EQ(::stat(c.device, &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
}

TEST(Picture, PipeGetsThePictureItself)
{
    TestFolder folder;
    const QString fifo = folder.path(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&] {
        std::ifstream in(fifo.toStdString(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        received = QByteArray::fromStdString(bytes);
    });
    RasterCanvas canvas;
    canvas.setBackColor(0x00FF00);
    SavePicture(canvas.image(), fifo, QByteArrayLiteral("png"));
    reader.join();
    QFileInfo info(fifo);
    EXPECT_FALSE(info.isFile()); // still the pipe
    const QImage back = QImage::fromData(received, "png");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), canvas.image().size());
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0x00FF00u);
}
} // namespace
