#include "convert_helper.h"
#include "picture_file.h"
#include "raster_canvas.h"

#include <deque>

#include <gtest/gtest.h>

namespace {
DrawingSettings atOne()
{
    DrawingSettings s;
    s.multiplier = QStringLiteral("1");
    return s;
}

constexpr std::uint32_t White = 0xFFFFFF;

BmpPicture picture(const QByteArray &dxf)
{
    TestFolder folder;
    ConversionState state;
    RasterCanvas canvas;
    HeadlessViewport viewport;
    PrepareNewDrawing(state, canvas, folder.write(QStringLiteral("d.dxf"), dxf));
    RenderDrawing(state, atOne(), canvas, viewport);
    const QString bmp = folder.path(QStringLiteral("d.bmp"));
    SavePicture(canvas.image(), bmp);
    return ReadBmp(bmp);
}

QByteArray arc(const char *start, const char *end)
{
    // Centre (800, 500), radius 100: a whole circle reaches past the default canvas on both axes.
    return EntitiesDxf("0\nARC\n100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n800\n20\n500\n30\n0\n40\n100\n"
                       "100\nAcDbArc\n50\n" + QByteArray(start) + "\n51\n" + QByteArray(end) + "\n");
}

TEST(WholeTurnArc, IsMeasuredAndDrawnAsTheCircle)
{
    TestFolder reference;
    const Converted circle = ConvertDxf(
        reference, EntitiesDxf("0\nCIRCLE\n10\n800\n20\n500\n30\n0\n40\n100\n"), atOne());
    ASSERT_FALSE(circle.error);
    ASSERT_EQ(circle.canvas.drawing(), std::vector{Rec("circle", {12000, 9080 - 7500, 1500})});
    ASSERT_EQ(circle.canvas.width(), 13580.0f);
    ASSERT_EQ(circle.canvas.height(), 9080.0f);

    const struct
    {
        const char *start, *end;
    } turns[] = {{"0", "360"}, {"0", "400"}, {"90", "450"}, {"-90", "270"}, {"360", "0"}, {"30", "30"}, {"0", "720"}};
    for (const auto &t : turns) {
        SCOPED_TRACE(std::string(t.start) + " to " + t.end);
        TestFolder folder;
        Converted c = ConvertDxf(folder, arc(t.start, t.end), atOne());
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        EXPECT_EQ(c.canvas.drawing(), circle.canvas.drawing());
        EXPECT_EQ(c.canvas.width(), circle.canvas.width());
        EXPECT_EQ(c.canvas.height(), circle.canvas.height());
    }
    // Just short of a turn stays an arc.
    TestFolder folder;
    Converted almost = ConvertDxf(folder, arc("0", "359.9"), atOne());
    ASSERT_EQ(almost.canvas.drawing().size(), 1u);
    EXPECT_EQ(almost.canvas.drawing()[0].op, QStringLiteral("arc"));
}

TEST(WholeTurnArc, PictureIsTheCircle)
{
    const QByteArray small[] = {
        EntitiesDxf("0\nCIRCLE\n10\n100\n20\n100\n40\n50\n"),
        EntitiesDxf("0\nARC\n10\n100\n20\n100\n40\n50\n50\n0\n51\n360\n"),
        EntitiesDxf("0\nARC\n10\n100\n20\n100\n40\n50\n50\n0\n51\n400\n"),
    };
    const BmpPicture circle = picture(small[0]);
    ASSERT_GT(circle.count(White), 250u); // about 2 pi r pixels
    for (int i = 1; i < 3; ++i) {
        const BmpPicture pic = picture(small[i]);
        ASSERT_EQ(pic.width, circle.width);
        EXPECT_EQ(pic.pixels, circle.pixels) << i;
    }
}

// An outline of an upper half circle on a three-sided box below it, written in a plane whose normal points
// down (its own x runs the other way), and the same outline written as the drawing shows it.
const QByteArray MirroredOutline = EntitiesDxf(
    "0\nARC\n8\n0\n10\n-20\n20\n20\n30\n0\n40\n10\n210\n0\n220\n0\n230\n-1\n50\n0\n51\n180\n"
    "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n0\n10\n-30\n20\n20\n10\n-30\n20\n10\n10\n-10\n20\n10\n10\n-10\n20\n20\n"
    "210\n0\n220\n0\n230\n-1\n"
    // A heavy polyline's bulge in the same plane: a lower half circle from (-40, 20) to (-60, 20) in its own x.
    "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n210\n0\n220\n0\n230\n-1\n"
    "0\nVERTEX\n8\n0\n10\n-40\n20\n20\n42\n-1\n0\nVERTEX\n8\n0\n10\n-60\n20\n20\n0\nSEQEND\n");
const QByteArray PlainOutline = EntitiesDxf(
    "0\nARC\n8\n0\n10\n20\n20\n20\n30\n0\n40\n10\n50\n0\n51\n180\n"
    "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n0\n10\n30\n20\n20\n10\n30\n20\n10\n10\n10\n20\n10\n10\n10\n20\n20\n"
    "0\nPOLYLINE\n8\n0\n66\n1\n70\n0\n"
    "0\nVERTEX\n8\n0\n10\n40\n20\n20\n42\n1\n0\nVERTEX\n8\n0\n10\n60\n20\n20\n0\nSEQEND\n");

TEST(MirroredPlane, PolylinesTurnOverWithTheArcsBesideThem)
{
    TestFolder folder;
    const Converted mirrored = ConvertDxf(folder, MirroredOutline, atOne());
    ASSERT_FALSE(mirrored.error) << mirrored.error->message().toStdString();
    const Converted plain = ConvertDxf(folder, PlainOutline, atOne());
    ASSERT_FALSE(plain.error) << plain.error->message().toStdString();
    EXPECT_EQ(mirrored.state.ShiftX, 0); // turned over onto positive x, nothing to move
    EXPECT_EQ(mirrored.canvas.drawing(), plain.canvas.drawing());
    // The arc's ends are the box's open ends: (30, 20) and (10, 20).
    const float pi = 3.14159265358979f;
    EXPECT_EQ(mirrored.canvas.drawing(),
              (std::vector{Rec("arc", {300, 6305, 150, 0, pi}), Rec("line", {450, 6305, 450, 6455}),
                           Rec("line", {450, 6455, 150, 6455}), Rec("line", {150, 6455, 150, 6305}),
                           Rec("arc", {750, 6305, 150, pi, 0})}));
}

TEST(MirroredPlane, OutlineClosesInThePicture)
{
    const BmpPicture pic = picture(MirroredOutline);
    ASSERT_EQ(pic.width, 699);
    ASSERT_EQ(pic.height, 440);
    // Flood the background from a corner, four ways: the inside of the closed outline stays dry.
    std::vector<bool> reached(pic.pixels.size());
    std::deque<QPoint> todo{QPoint(pic.width - 1, 0)};
    reached[std::size_t(pic.width - 1)] = true;
    while (!todo.empty()) {
        const QPoint p = todo.front();
        todo.pop_front();
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + d;
            if (q.x() < 0 || q.y() < 0 || q.x() >= pic.width || q.y() >= pic.height)
                continue;
            const std::size_t i = std::size_t(q.y()) * std::size_t(pic.width) + std::size_t(q.x());
            if (!reached[i] && pic.pixels[i] != White) {
                reached[i] = true;
                todo.push_back(q);
            }
        }
    }
    // Drawing point (20, 20), the arc's centre, lies inside the outline: pixel (20, 420).
    EXPECT_FALSE(reached[std::size_t(420) * std::size_t(pic.width) + 20]);
    EXPECT_NE(pic.at(20, 420), White);
    EXPECT_TRUE(reached[std::size_t(300) * std::size_t(pic.width) + 20]); // and the flood did get round
}

// One of several kinds, and a last entity whose x is text, so that the failure names a line.
const QByteArray Mixed =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nHidden\n70\n1\n62\n7\n0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n10\n20\n20\n11\n30\n21\n40\n"
    "0\nLINE\n8\nHidden\n10\n10\n20\n20\n11\n300\n21\n40\n"
    "0\nTEXT\n8\n0\n10\n1\n20\n1\n40\n2\n1\n\n"
    "0\nCIRCLE\n8\n0\n10\n100\n20\n100\n40\n20\n"
    "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n1\n10\n400\n20\n100\n42\n1\n10\n440\n20\n100\n"
    "0\nPOLYLINE\n8\n0\n66\n1\n70\n1\n0\nVERTEX\n8\n0\n10\n1\n20\n1\n0\nVERTEX\n8\n0\n10\n5\n20\n5\n0\nSEQEND\n"
    "0\nPOINT\n8\n0\n10\n5\n20\n3\n"
    "0\nENDSEC\n0\nEOF\n";

TEST(LineEnds, EveryFormConvertsAsLineFeeds)
{
    TestFolder reference;
    const Converted lf = ConvertDxf(reference, Mixed, atOne());
    ASSERT_FALSE(lf.error) << lf.error->message().toStdString();
    ASSERT_GE(lf.canvas.drawing().size(), 5u);
    QByteArray broken = Mixed;
    broken.replace("10\n5\n20\n3\n", "10\nfive\n20\n3\n");
    const Converted lfBroken = ConvertDxf(reference, broken, atOne());
    ASSERT_TRUE(lfBroken.error);

    for (const char *end : {"\r\n", "\r\r\n", "\r"}) {
        SCOPED_TRACE(QByteArray(end).toPercentEncoding().toStdString());
        QByteArray dxf = Mixed;
        dxf.replace("\n", end);
        TestFolder folder;
        const Converted c = ConvertDxf(folder, dxf, atOne());
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        EXPECT_EQ(c.canvas.calls(), lf.canvas.calls());
        // Lines are counted alike: a failure names the same line.
        QByteArray bad = broken;
        bad.replace("\n", end);
        const Converted failed = ConvertDxf(folder, bad, atOne());
        ASSERT_TRUE(failed.error);
        EXPECT_EQ(failed.error->line(), lfBroken.error->line());
        EXPECT_EQ(failed.error->kind(), lfBroken.error->kind());
    }
}

TEST(LineEnds, BinaryDataIsPlacedOnTheSameLineWhateverTheLineEnds)
{
    const QByteArray withNul = QByteArray("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\x00\n20\n1\n", 39);
    TestFolder folder;
    const Converted lf = ConvertDxf(folder, withNul, atOne());
    ASSERT_TRUE(lf.error);
    ASSERT_EQ(lf.error->kind(), ConversionError::Kind::BadFile);
    EXPECT_EQ(lf.error->line(), 8);
    for (const char *end : {"\r\n", "\r\r\n", "\r"}) {
        SCOPED_TRACE(QByteArray(end).toPercentEncoding().toStdString());
        QByteArray dxf = withNul;
        dxf.replace("\n", end);
        const Converted c = ConvertDxf(folder, dxf, atOne());
        ASSERT_TRUE(c.error);
        EXPECT_EQ(c.error->kind(), ConversionError::Kind::BadFile);
        EXPECT_EQ(c.error->line(), 8);
    }
}
} // namespace
