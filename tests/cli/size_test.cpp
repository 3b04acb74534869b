#include "converter_run.h"
#include "test_files.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
// A closed rectangle from (x, y) to (x + w, y + h) drawing units. Polyline vertices keep their fractions of
// a twip, so what it reaches grows exactly in proportion to the multiplier.
QByteArray rectangle(int x, int y, int w, int h)
{
    auto n = [](int v) { return QByteArray::number(v); };
    return EntitiesDxf("0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n" + n(x) + "\n20\n" + n(y) + "\n10\n" + n(x + w) +
                       "\n20\n" + n(y) + "\n10\n" + n(x + w) + "\n20\n" + n(y + h) + "\n10\n" + n(x) + "\n20\n" +
                       n(y + h) + "\n");
}

const QByteArray Rectangle = rectangle(10, 20, 100, 50);
const QByteArray Point = EntitiesDxf("0\nPOINT\n100\nAcDbPoint\n10\n5\n20\n3\n30\n0\n");

struct Made
{
    ConverterRun run;
    BmpPicture picture;
};

Made convert(const QByteArray &dxf, const QStringList &options)
{
    TestFolder folder;
    const QString in = folder.write(QStringLiteral("d.dxf"), dxf);
    const QString bmp = folder.path(QStringLiteral("d.bmp"));
    Made made;
    made.run = RunConverter(options + QStringList{QStringLiteral("-o"), bmp, in});
    made.picture = ReadBmp(bmp);
    return made;
}

TEST(Size, ThePictureFillsTheSizeAsFarAsItCan)
{
    // The rectangle spans 100 x 50 units, 10 to 110 across and 20 to 70 up. With --fit the picture is the
    // span at the multiplier and two pixels all round; without, it reaches from the origin, with the 80-twip
    // allowance (5.33 pixels), and is never smaller than 699 x 440. Half a pixel rounds to the even side.
    const struct
    {
        const char *name;
        QByteArray dxf;
        QStringList options;
        int width, height;
    } cases[] = {
        {"FitWidthBound", Rectangle, {"--fit", "--size", "404x404"}, 404, 204},     // multiplier 4.005
        {"FitHeightBound", Rectangle, {"--fit", "--size", "1000x104"}, 205, 104},   // 2.01
        {"FitWithMargin", Rectangle, {"--fit", "--size", "404x404", "--margin", "10"}, 404, 204}, // 3.64
        {"FromTheOrigin", Rectangle, {"--size", "800x600"}, 800, 511},              // 7.229
        {"FromTheOriginTall", Rectangle, {"--size", "2000x1000"}, 1569, 1000},      // 14.217
        {"FarBelowTheOrigin", rectangle(-1000, -500, 100, 50), {"--fit", "--size", "404x404"}, 404, 204},
        // A lone dot is the same picture at any multiplier.
        {"LonePoint", Point, {"--fit", "--size", "100x100"}, 4, 4},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const Made made = convert(k.dxf, k.options);
        EXPECT_EQ(made.run.exitCode, 0) << made.run.err.toStdString();
        EXPECT_EQ(made.picture.width, k.width);
        EXPECT_EQ(made.picture.height, k.height);
    }
}

TEST(Size, RoundedGeometryStaysWithinAPixelShortOfTheSize)
{
    // Lines and circles land on whole twips and a dot a pixel off its place, so their reach grows with the
    // multiplier only nearly in proportion: the picture is never larger than asked, and at most a pixel short.
    const QByteArray dxf = EntitiesDxf("0\nLINE\n10\n0.13\n20\n0.71\n11\n3.37\n21\n1.93\n"
                                       "0\nCIRCLE\n10\n2.21\n20\n1.17\n40\n0.49\n"
                                       "0\nPOINT\n10\n3.61\n20\n2.29\n"
                                       "0\nPOINT\n10\n-0.17\n20\n-0.23\n");
    const struct
    {
        int width, height;
        bool fit;
    } cases[] = {{300, 300, true}, {1001, 333, true}, {257, 2000, true}, {1500, 1200, false}, {701, 2999, false}};
    for (const auto &k : cases) {
        const QString size = QStringLiteral("%1x%2").arg(k.width).arg(k.height);
        SCOPED_TRACE(size.toStdString());
        const Made made = convert(dxf, QStringList{QStringLiteral("--size"), size} +
                                           (k.fit ? QStringList{QStringLiteral("--fit")} : QStringList()));
        ASSERT_EQ(made.run.exitCode, 0) << made.run.err.toStdString();
        EXPECT_LE(made.picture.width, k.width);
        EXPECT_LE(made.picture.height, k.height);
        EXPECT_TRUE(made.picture.width >= k.width - 1 || made.picture.height >= k.height - 1)
            << made.picture.width << " x " << made.picture.height;
    }
}

TEST(Size, TooSmallForThePictureFromTheOrigin)
{
    const Made made = convert(Rectangle, {QStringLiteral("--size"), QStringLiteral("300x300")});
    EXPECT_EQ(made.run.exitCode, 1);
    EXPECT_TRUE(made.run.err.contains(QStringLiteral("d.dxf: no multiplier makes the picture 300 x 300 pixels or "
                                                     "smaller: it is at least 699 x 440 pixels")))
        << made.run.err.toStdString();
    EXPECT_EQ(made.picture.width, 0);
}

TEST(MaxSize, ATooLargeDrawingConvertsAtALowerMultiplier)
{
    // 4000 x 2000 units: at the default 17.8 pixels a unit, 71,205 x 35,605 pixels, beyond a BMP file's 4 GiB.
    const QByteArray large = rectangle(0, 0, 4000, 2000);
    const Made failing = convert(large, {});
    EXPECT_EQ(failing.run.exitCode, 1);
    EXPECT_TRUE(failing.run.err.contains(QStringLiteral("a BMP file holds at most 4 GiB"))) << failing.run.err.toStdString();

    const Made made = convert(large, {QStringLiteral("-v"), QStringLiteral("--max-size"), QStringLiteral("1500")});
    ASSERT_EQ(made.run.exitCode, 0) << made.run.err.toStdString();
    EXPECT_EQ(made.picture.width, 1500); // 4000 times the multiplier and 5.33 pixels, rounded
    EXPECT_EQ(made.picture.height, 753);
    EXPECT_TRUE(made.run.err.contains(QStringLiteral("d.dxf: multiplier 0.373792, for a picture of at most 1500 x "
                                                     "1500 pixels\n")))
        << made.run.err.toStdString();
}

TEST(MaxSize, ASmallDrawingIsLeftAsItWas)
{
    TestFolder folder;
    const QString in = folder.write(QStringLiteral("d.dxf"), Rectangle);
    const QString plain = folder.path(QStringLiteral("plain.bmp")), bounded = folder.path(QStringLiteral("bounded.bmp"));
    ASSERT_EQ(RunConverter({QStringLiteral("-m"), QStringLiteral("4"), QStringLiteral("-o"), plain, in}).exitCode, 0);
    const ConverterRun run = RunConverter({QStringLiteral("-v"), QStringLiteral("-m"), QStringLiteral("4"),
                                           QStringLiteral("--max-size"), QStringLiteral("700"), QStringLiteral("-o"),
                                           bounded, in});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("multiplier"))) << run.err.toStdString();
    QFile a(plain), b(bounded);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_EQ(ReadBmp(bounded).width, 699);
}
} // namespace
