#include "canvas_picture.h"
#include "conversion_error.h"
#include "picture_file.h"
#include "picture_stream.h"
#include "raster_canvas.h"
#include "test_files.h"

#include <QBuffer>
#include <QFile>
#include <QPainterPath>

#include <tiffio.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double Tw = 15; // twips a pixel

// The picture `rows` hands over, put together band by band.
QImage assemble(PictureRows &rows)
{
    QImage whole(rows.size(), QImage::Format_RGB32);
    const int band = rows.bandHeight();
    for (int top = 0; top < whole.height(); top += band) {
        const int count = std::min(band, whole.height() - top);
        const QImage part = rows.rows(top, count);
        for (int y = 0; y < count; ++y)
            std::memcpy(whole.scanLine(top + y), part.constScanLine(y), std::size_t(whole.bytesPerLine()));
    }
    return whole;
}

// Everything the canvas draws, across band edges: steep and shallow lines, lines from far off the
// picture, circles and arcs, dots, fills with holes, colours over each other, at the pen's width.
void drawScene(RasterCanvas &canvas, int drawWidth)
{
    canvas.setBackColor(0x102030);
    canvas.setWidth(float(301 * Tw));
    canvas.setHeight(float(203 * Tw));
    canvas.setDrawWidth(drawWidth);
    canvas.setForeColor(0xFFFFFF);
    canvas.drawLine(0, 0, 300 * Tw, 202 * Tw);
    canvas.drawLine(5 * Tw, 200 * Tw, 9 * Tw, 1 * Tw);        // steep
    canvas.drawLine(-5000 * Tw, 100 * Tw, 5000 * Tw, 90 * Tw); // from far off, nearly flat
    canvas.drawLine(150 * Tw, -9000 * Tw, 151 * Tw, 9000 * Tw);
    canvas.drawCircle(150 * Tw, 100 * Tw, 80 * Tw);
    canvas.setForeColor(0x0000FF);
    canvas.drawArc(100 * Tw, 60 * Tw, 55 * Tw, 0.3f, 4.0f);
    const QPointF dots[] = {{10 * Tw, 10 * Tw}, {11 * Tw, 190 * Tw}, {-3 * Tw, 50 * Tw}, {299.5 * Tw, 202.9 * Tw}};
    canvas.plotPoints(dots, 4);
    canvas.plotPoint(40 * Tw, 41 * Tw);
    QPainterPath star;
    star.moveTo(200 * Tw, 10 * Tw);
    star.lineTo(260 * Tw, 190 * Tw);
    star.lineTo(130 * Tw, 70 * Tw);
    star.lineTo(280 * Tw, 70 * Tw);
    star.lineTo(140 * Tw, 190 * Tw);
    star.closeSubpath();
    star.addEllipse(QPointF(200 * Tw, 100 * Tw), 20 * Tw, 35 * Tw);
    canvas.setForeColor(0x00FF00);
    canvas.fillPath(star);
    canvas.setForeColor(0xFF00FF); // over the fill
    const QPointF zigzag[] = {{20 * Tw, 20 * Tw}, {280 * Tw, 30 * Tw}, {30 * Tw, 180 * Tw}, {290 * Tw, 170 * Tw}};
    canvas.drawPolyline(zigzag, 4);
    canvas.setForeColor(0xFFFFFF); // a line's colour back over it all
    canvas.drawLine(0, 202 * Tw, 300 * Tw, 0);
}

// A drawing is the same picture whole and in strips of any height, bands of one row and bands
// beyond the picture included, at one-pixel and wide pens.
TEST(Strips, DrawnInStripsIsThePictureDrawnWhole)
{
    for (const int drawWidth : {1, 2, 5}) {
        RasterCanvas whole;
        drawScene(whole, drawWidth);
        const QImage expected = whole.image();
        ASSERT_FALSE(whole.inStrips());
        for (const int rows : {1, 2, 7, 64, 500}) {
            SCOPED_TRACE(testing::Message() << "width " << drawWidth << ", strips of " << rows);
            RasterCanvas strips;
            strips.allowStrips(0, rows);
            drawScene(strips, drawWidth);
            ASSERT_TRUE(strips.inStrips());
            EXPECT_TRUE(strips.image().isNull()); // nothing is held whole
            const auto bands = strips.pictureRows();
            EXPECT_EQ(bands->bandHeight(), rows);
            EXPECT_EQ(assemble(*bands), expected);
        }
    }
}

// Records beyond the memory they may take move to the file and come back in order.
TEST(Strips, RecordsMovedToTheFileComeBackInOrder)
{
    auto draw = [](RasterCanvas &canvas) {
        canvas.setBackColor(0);
        canvas.setWidth(float(64 * Tw));
        canvas.setHeight(float(40 * Tw));
        // Three million dots in turns of two colours: more records than memory holds.
        for (int i = 0; i < 3'000'000; ++i) {
            if (i % 500'000 == 0)
                canvas.setForeColor(i % 1'000'000 ? 0x00FF00 : 0x0000FF);
            canvas.plotPoint(float((i * 7 % 64) * Tw), float((i % 40) * Tw));
        }
    };
    RasterCanvas whole, strips;
    strips.allowStrips(0, 16);
    draw(whole);
    draw(strips);
    EXPECT_EQ(assemble(*strips.pictureRows()), whole.image());
}

// Small pictures stay whole; larger ones are recorded, and a new size decides again.
TEST(Strips, OnlyPicturesAboveTheBudgetAreDrawnInStrips)
{
    RasterCanvas canvas;
    canvas.allowStrips(qint64(100) * 100 * 4);
    canvas.setWidth(float(100 * Tw));
    canvas.setHeight(float(100 * Tw));
    EXPECT_FALSE(canvas.inStrips());
    canvas.setHeight(float(101 * Tw));
    EXPECT_TRUE(canvas.inStrips());
    canvas.setHeight(float(50 * Tw));
    EXPECT_FALSE(canvas.inStrips());
}

// The window's canvas keeps its limit; the converter's takes pictures far beyond it, to its sides' limit.
TEST(Strips, CanvasLimitOfWholeAndStrippedPictures)
{
    RasterCanvas window;
    EXPECT_THROW(window.setWidth(float(40000 * Tw)), ConversionError);
    RasterCanvas converter;
    converter.allowStrips(WholePictureBytes);
    converter.setWidth(float(100000 * Tw));
    converter.setHeight(float(100000 * Tw));
    EXPECT_EQ(converter.pixelSize(), QSize(100000, 100000));
    EXPECT_TRUE(converter.inStrips());
    EXPECT_THROW(converter.setWidth(float(2'000'000 * Tw)), ConversionError);
}

// A window that refuses a picture names the largest multiplier it shows and the converter.
TEST(Strips, WindowRefusalNamesTheConverter)
{
    try {
        CheckCanvasSize(40000 * Tw, 100 * Tw, QStringLiteral("try a smaller multiplier: 3 is the largest that fits"));
        FAIL() << "no refusal";
    } catch (const ConversionError &error) {
        EXPECT_EQ(error.cause().toStdString(),
                  "the picture would be 40000 x 100 pixels, longer than the 30000 pixels a side that the window "
                  "shows; try a smaller multiplier: 3 is the largest that fits; vantorel-convert "
                  "makes the larger picture (PNG, TIFF or BMP), in strips");
    }
}

TEST(Strips, FormatLimits)
{
    struct Case
    {
        const char *format;
        PixelDepth depth;
        qint64 width, height;
        const char *refusal; // a part of it, or empty when it fits
    };
    const Case cases[] = {
        {"bmp", PixelDepth::Mono1, 100000, 100000, ""},
        {"bmp", PixelDepth::Rgb24, 30000, 30000, ""},
        {"bmp", PixelDepth::Rgb24, 37000, 38700, "a BMP file holds at most 4 GiB, and a 24-bit picture"},
        {"bmp", PixelDepth::Indexed8, 70000, 70000, "4 GiB"},
        {"bmp", PixelDepth::Mono1, 200000, 200000, "a 1-bit picture of 200000 x 200000 pixels would take 4.7 GiB"},
        {"png", PixelDepth::Rgb24, 1000000, 1000000, ""},
        {"tiff", PixelDepth::Mono1, 1000000, 1000000, ""},
        {"ppm", PixelDepth::Rgb24, 100000, 100000, ""},
        {"jpg", PixelDepth::Rgb24, 20000, 20000, ""},
        {"jpg", PixelDepth::Rgb24, 70000, 10, "a JPG picture has at most 65535 pixels a side"},
        {"jpg", PixelDepth::Rgb24, 25000, 25000, "made whole in memory, at most 30000 x 30000 pixels and 400 million"},
        {"webp", PixelDepth::Rgb24, 16384, 100, "a WebP picture has at most 16383 pixels a side"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.width << " x " << c.height);
        const QString refusal = PictureFormatRefusal(c.format, c.depth, c.width, c.height);
        if (!*c.refusal)
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.contains(QString::fromLatin1(c.refusal))) << refusal.toStdString();
    }
}

// A picture read back from TIFF bytes through libtiff, as opaque 32-bit pixels.
QImage readTiff(const QByteArray &bytes, int *bitsPerSample = nullptr)
{
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("p.tif"), bytes);
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tiff)
        return {};
    quint32 w = 0, h = 0;
    quint16 bits = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    if (bitsPerSample)
        *bitsPerSample = bits;
    std::vector<quint32> raster(std::size_t(w) * h);
    QImage image;
    if (TIFFReadRGBAImageOriented(tiff, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        image = QImage(int(w), int(h), QImage::Format_RGB32);
        for (quint32 y = 0; y < h; ++y)
            for (quint32 x = 0; x < w; ++x) {
                const quint32 p = raster[std::size_t(y) * w + x];
                image.setPixel(int(x), int(y), qRgb(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p))));
            }
    }
    TIFFClose(tiff);
    return image;
}

// A small picture of the background, the line colour, DXF colour 1 (red) and a true colour near
// colour 5 (blue), with odd sides so that rows end inside bytes and words.
QImage colourPicture()
{
    QImage image(37, 11, QImage::Format_RGB32);
    image.fill(qRgb(0x10, 0x20, 0x30));
    for (int x = 0; x < 37; ++x) {
        image.setPixel(x, x % 11, qRgb(0xFF, 0xFF, 0xFF));
        image.setPixel(x, 10 - x % 11, qRgb(0xFF, 0, 0));
    }
    image.setPixel(36, 0, qRgb(2, 3, 250));
    return image;
}

QImage decode(const QByteArray &bytes, const QByteArray &format, int *depth)
{
    if (format == "tiff")
        return readTiff(bytes, depth);
    const QImage image = QImage::fromData(bytes, format.constData());
    *depth = image.depth();
    return image.convertToFormat(QImage::Format_RGB32);
}

// Each format and depth read back pixel by pixel: 24-bit exactly; 1-bit as the line colour wherever
// the picture is not the background; 8-bit in the DXF colours, the line colour as colour 7.
TEST(Strips, EncodedPicturesReadBackPixelByPixel)
{
    const QImage source = colourPicture();
    const Rgb background = 0x302010, line = 0xFFFFFF; // 0x00BBGGRR
    struct Case
    {
        PixelDepth depth;
        int bits; // per pixel as read back: per sample for TIFF
    };
    for (const QByteArray format : {QByteArray("bmp"), QByteArray("png"), QByteArray("tiff"), QByteArray("ppm")}) {
        for (const PixelDepth depth : {PixelDepth::Rgb24, PixelDepth::Indexed8, PixelDepth::Mono1}) {
            if (format == "ppm" && depth != PixelDepth::Rgb24)
                continue;
            SCOPED_TRACE(testing::Message() << format.constData() << " depth " << int(depth));
            PictureEncoding encoding;
            encoding.format = format;
            encoding.depth = depth;
            encoding.palette = depth == PixelDepth::Mono1 ? PicturePalette::TwoColours(background, line)
                                                          : PicturePalette::DrawingColours(background, line);
            QBuffer buffer;
            buffer.open(QIODevice::ReadWrite);
            ImageRows rows(source);
            ASSERT_EQ(EncodePicture(rows, buffer, encoding), QString());
            int bits = 0;
            const QImage back = decode(buffer.data(), format, &bits);
            ASSERT_EQ(back.size(), source.size());
            const int expectedBits = depth == PixelDepth::Mono1 ? 1 : depth == PixelDepth::Indexed8 ? 8
                                                                 : format == "tiff"              ? 8
                                                                                                  : 32;
            if (format != "ppm")
                EXPECT_EQ(bits, expectedBits);
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x) {
                    QRgb want = source.pixel(x, y);
                    if (depth == PixelDepth::Mono1 && want != qRgb(0x10, 0x20, 0x30))
                        want = qRgb(0xFF, 0xFF, 0xFF);
                    if (depth == PixelDepth::Indexed8 && want == qRgb(2, 3, 250))
                        want = qRgb(0, 0, 0xFF); // the nearest DXF colour, 5
                    ASSERT_EQ(back.pixel(x, y), want) << x << ", " << y;
                }
        }
    }
}

// The colour palette: the background first, colour 7 as the line colour, the rest as DXF numbers them.
TEST(Strips, DrawingColourPalette)
{
    const PicturePalette palette = PicturePalette::DrawingColours(0x000000, 0x0080FF);
    ASSERT_EQ(palette.colours().size(), 256);
    EXPECT_EQ(palette.colours()[0], qRgb(0, 0, 0));
    EXPECT_EQ(palette.colours()[1], qRgb(0xFF, 0, 0));
    EXPECT_EQ(palette.colours()[7], qRgb(0xFF, 0x80, 0));
    EXPECT_EQ(palette.indexOf(qRgb(0, 0, 0)), 0);
    EXPECT_EQ(palette.indexOf(qRgb(0xFF, 0x80, 0)), 7);
    EXPECT_NE(palette.indexOf(qRgb(1, 1, 1)), 0); // a line near the background stays a line
}

// A BMP picture in strips is the very file the whole picture makes, bottom row first.
TEST(Strips, BmpInStripsIsTheWholeFileByteForByte)
{
    PictureOptions options;
    options.background = 0x102030;
    for (const bool monochrome : {false, true}) {
        options.monochrome = monochrome;
        QByteArray files[2];
        for (int i = 0; i < 2; ++i) {
            RasterCanvas canvas;
            if (i == 1)
                canvas.allowStrips(0, 9);
            drawScene(canvas, 1);
            QBuffer buffer(&files[i]);
            buffer.open(QIODevice::WriteOnly);
            const auto rows = canvas.pictureRows();
            ASSERT_EQ(EncodePicture(*rows, buffer, options.encoding()), QString());
        }
        EXPECT_EQ(files[0], files[1]) << "monochrome " << monochrome;
        if (!monochrome) { // and the file the whole picture's own writer makes
            RasterCanvas canvas;
            drawScene(canvas, 1);
            TestFolder folder;
            SavePicture(canvas.image(), folder.path(QStringLiteral("whole.bmp")), QByteArrayLiteral("bmp"));
            QFile whole(folder.path(QStringLiteral("whole.bmp")));
            ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
            EXPECT_EQ(whole.readAll(), files[1]);
        }
        EXPECT_EQ(files[0].size(), monochrome ? 62 + 40 * 203 : 54 + 904 * 203);
    }
}
} // namespace
