#include "convert_helper.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
// A drawing with no subclass marker and only a kind that is never drawn (a solid body):
// nothing is measured or drawn.
const QByteArray NoMarkers = EntitiesDxf("0\n3DSOLID\n8\n0\n70\n1\n");

// A line whose far end sets MaxY to `maxY` twips at multiplier 1.
QByteArray lineReaching(double maxY)
{
    return EntitiesDxf("0\nLINE\n100\nAcDbLine\n10\n1\n20\n1\n11\n2\n21\n" + QByteArray::number(maxY / 15, 'g', 17) +
                       "\n");
}

TEST(Driver, WorkedExampleOfADrawingThatFits)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, NoMarkers);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.width(), 10490.0f);
    EXPECT_EQ(c.canvas.height(), 6605.0f);
    EXPECT_EQ(c.viewport.horizontal().maximum, 80);
    EXPECT_EQ(c.viewport.vertical().maximum, 80);
    EXPECT_TRUE(c.viewport.horizontal().enabled);
    EXPECT_EQ(c.viewport.horizontal().value, 40);
    EXPECT_EQ(c.viewport.vertical().value, 0);
    EXPECT_EQ(c.viewport.canvasLeft(), -40.0f);
    EXPECT_EQ(c.viewport.canvasTop(), 0.0f);
    EXPECT_EQ(c.viewport.pointer(), Viewport::Pointer::OpenHand);
    EXPECT_EQ(c.state.CanvasHeight, 6605.0f);
    EXPECT_EQ(c.state.DrawingReady, 1);
    EXPECT_TRUE(c.canvas.drawing().empty());
}

TEST(Driver, TallCanvasesStartPartWayDown)
{
    struct Case
    {
        double maxY;
        int maximum, value;
        float top;
    };
    const Case cases[] = {{6910, 465, 0, 0}, {9940, 3495, 645, -645}};
    for (const Case &k : cases) {
        TestFolder folder;
        DrawingSettings settings;
        settings.multiplier = QStringLiteral("1");
        Converted c = ConvertDxf(folder, lineReaching(k.maxY), settings);
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        EXPECT_EQ(c.canvas.height(), float(k.maxY + 80));
        EXPECT_EQ(c.viewport.vertical().maximum, k.maximum);
        EXPECT_EQ(c.viewport.vertical().value, k.value);
        EXPECT_EQ(c.viewport.canvasTop(), k.top);
    }
}

TEST(Driver, WideCanvasesGetTheWholeExcessAsTheirRange)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    // 60000 twips of drawing: more than the old 32767 range.
    Converted c = ConvertDxf(folder, EntitiesDxf("0\nLINE\n100\nAcDbLine\n10\n0\n20\n0\n11\n4000\n21\n0\n"), settings);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.width(), 60080.0f);
    EXPECT_EQ(c.viewport.horizontal().maximum, 60080 - 10410);
    EXPECT_EQ(c.viewport.horizontal().value, (60080 - 10410) / 2);
    EXPECT_EQ(c.viewport.canvasLeft(), -float((60080 - 10410) / 2));
}

TEST(Driver, MarginGrowsWithEachApply)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.margin = QStringLiteral("10");
    Converted c = ConvertDxf(folder, NoMarkers, settings);
    EXPECT_FLOAT_EQ(c.canvas.width(), 11531.0f);
    c.apply(settings);
    EXPECT_FLOAT_EQ(c.canvas.width(), 11643.1f);
    c.apply(settings);
    EXPECT_NEAR(c.canvas.width(), 11654.31f, 0.01);

    settings.margin = QStringLiteral("0");
    Converted plain = ConvertDxf(folder, NoMarkers, settings);
    plain.apply(settings);
    EXPECT_EQ(plain.canvas.width(), 10490.0f);
}

TEST(Driver, LowerMultiplierOnApplyKeepsTheLargerCanvas)
{
    TestFolder folder;
    DrawingSettings settings;
    Converted c = ConvertDxf(folder, EntitiesDxf("0\nPOINT\n100\nAcDbPoint\n10\n50\n20\n40\n30\n0\n"), settings);
    const float width = c.canvas.width(), height = c.canvas.height();
    settings.multiplier = QStringLiteral("1");
    c.apply(settings);
    EXPECT_EQ(c.canvas.width(), width);
    EXPECT_EQ(c.canvas.height(), height);
}

TEST(Driver, EmptyFileNameDoesNothing)
{
    ConversionState state;
    RecordingCanvas canvas;
    HeadlessViewport viewport;
    DrawingSettings settings;
    settings.drawWidth = QStringLiteral("not read");
    RenderDrawing(state, settings, canvas, viewport);
    EXPECT_TRUE(canvas.calls().empty());
    EXPECT_EQ(state.DrawingReady, 0);
    EXPECT_TRUE(state.DxfMultiplier.isEmpty());
}

TEST(Driver, ScanStartsAtTheFirstEntitiesValueAnywhere)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, "999\nENTITIES\n0\nPOINT\n100\nAcDbPoint\n10\n5\n20\n3\n30\n0\n0\nENDSEC\n"
                                     "0\nPOINT\n100\nAcDbPoint\n10\n6\n20\n3\n30\n0\n");
    ASSERT_FALSE(c.error);
    EXPECT_EQ(c.canvas.drawing(), std::vector{Rec("point", {1320, 6605 - 786})});
}

TEST(Driver, EntitiesAreKnownByTheirTypeName)
{
    TestFolder folder;
    // With the subclass markers of newer files, without them (as older files are written), and with a
    // marker that does not fit the type: each is the POINT its type names. A type in other letters is none.
    const QByteArray body = "0\nPOINT\n100\nAcDbEntity\n8\n0\n100\nAcDbPoint\n10\n5\n20\n3\n30\n0\n"
                            "0\nPOINT\n8\n0\n10\n5\n20\n3\n"
                            "0\nPOINT\n100\nAcDbLine\n10\n5\n20\n3\n"
                            "0\npoint\n10\n9\n20\n9\n";
    Converted c = ConvertDxf(folder, EntitiesDxf(body));
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    const auto dot = Rec("point", {1320, 6605 - 786});
    EXPECT_EQ(c.canvas.drawing(), (std::vector{dot, dot, dot}));
    EXPECT_EQ(c.state.SkippedKinds.value("point"), 1);
}

struct FailureCase
{
    const char *name;
    QByteArray dxf;
    DrawingSettings settings;
    ConversionError::Kind kind;
    qint64 line; // -1: any
    const char *cause;
};

TEST(Driver, FailuresEndTheConversionWithTheirPlace)
{
    const QByteArray point = EntitiesDxf("0\nPOINT\n100\nAcDbPoint\n10\n5\n20\n3\n30\n0\n");
    DrawingSettings badMultiplier;
    badMultiplier.multiplier = QStringLiteral("abc");
    DrawingSettings zeroMultiplier;
    zeroMultiplier.multiplier = QStringLiteral("0");
    DrawingSettings zeroWidth;
    zeroWidth.drawWidth = QStringLiteral("0");
    DrawingSettings hugeWidth;
    hugeWidth.drawWidth = QStringLiteral("2.5e9");
    DrawingSettings badMargin;
    badMargin.margin = QStringLiteral("lots");
    const FailureCase cases[] = {
        {"Truncated", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n100\nAcDbPoint\n10\n5\n", {}, ConversionError::Kind::EndOfFile, 10,
         "unexpected end of file"},
        {"CutInTheHeader", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n", {}, ConversionError::Kind::EndOfFile, 8,
         "end of file"},
        {"NoEndsec", "0\nSECTION\n2\nENTITIES\n0\nPOINT\n", {}, ConversionError::Kind::EndOfFile, -1, "end of file"},
        {"TextCoordinate", EntitiesDxf("0\nPOINT\n100\nAcDbPoint\n10\nfive\n20\n3\n30\n0\n"), {},
         ConversionError::Kind::TypeMismatch, 10, "\"five\""},
        {"BadMultiplier", point, badMultiplier, ConversionError::Kind::InvalidSetting, 0, "DXF multiplier \"abc\""},
        {"ZeroMultiplier", point, zeroMultiplier, ConversionError::Kind::InvalidSetting, 0, "greater than 0"},
        {"ZeroDrawWidth", point, zeroWidth, ConversionError::Kind::InvalidSetting, 0, "draw width 0"},
        {"HugeDrawWidth", point, hugeWidth, ConversionError::Kind::InvalidSetting, 0, "1 to 32767"},
        {"BadMargin", point, badMargin, ConversionError::Kind::InvalidSetting, 0, "margin \"lots\""},
        {"FarAway", EntitiesDxf("0\nPOINT\n100\nAcDbPoint\n10\n1e6\n20\n3\n30\n0\n"), {}, ConversionError::Kind::TooLarge, 0,
         "smaller multiplier"},
    };
    for (const FailureCase &k : cases) {
        SCOPED_TRACE(k.name);
        TestFolder folder;
        Converted c = ConvertDxf(folder, k.dxf, k.settings);
        ASSERT_TRUE(c.error);
        EXPECT_EQ(c.error->kind(), k.kind) << c.error->message().toStdString();
        EXPECT_EQ(c.error->file(), c.path);
        if (k.line >= 0)
            EXPECT_EQ(c.error->line(), k.line) << c.error->message().toStdString();
        EXPECT_TRUE(c.error->message().contains(QLatin1String(k.cause))) << c.error->message().toStdString();
        EXPECT_EQ(c.state.DrawingReady, 0);
    }
}

// The multiplier that a too-large picture's message names, or 0 when it names none.
double namedMultiplier(const ConversionError &error)
{
    static const QRegularExpression named(QStringLiteral("try a smaller multiplier: (\\S+) is the largest that fits; "
                                                         "vantorel-convert makes the larger picture"));
    return named.match(error.message()).captured(1).toDouble();
}

TEST(Driver, ATooLargePictureNamesTheLargestMultiplierThatFits)
{
    struct Case
    {
        const char *name;
        QByteArray dxf;
        const char *margin;
        double named; // as the message writes it
    };
    const Case cases[] = {
        // 2000 units: 30000 pixels across at 14.99.
        {"TooWide", EntitiesDxf("0\nLINE\n100\nAcDbLine\n10\n0\n20\n0\n11\n2000\n21\n100\n"), "0", 14.9},
        // 1500 x 1000 units: within the sides up to 19.9, but 400 million pixels end at 16.3.
        {"TooMany", EntitiesDxf("0\nLINE\n100\nAcDbLine\n10\n0\n20\n0\n11\n1500\n21\n1000\n"), "0", 16.3},
        // A margin of 50 % of the canvas before sizing (5205 twips) does not grow with the multiplier.
        {"WithMargin", EntitiesDxf("0\nLINE\n100\nAcDbLine\n10\n0\n20\n0\n11\n2000\n21\n100\n"), "50", 14.8},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TestFolder folder;
        DrawingSettings settings;
        settings.margin = QLatin1String(k.margin);
        Converted c = ConvertDxf(folder, k.dxf, settings);
        ASSERT_TRUE(c.error);
        EXPECT_EQ(c.error->kind(), ConversionError::Kind::TooLarge);
        const double named = namedMultiplier(*c.error);
        EXPECT_DOUBLE_EQ(named, k.named) << c.error->message().toStdString();

        // The named multiplier converts from a fresh open; a tenth more does not.
        settings.multiplier = QString::number(named);
        EXPECT_FALSE(ConvertDxf(folder, k.dxf, settings).error);
        settings.multiplier = QString::number(named + 0.1);
        EXPECT_TRUE(ConvertDxf(folder, k.dxf, settings).error);
    }
}

TEST(Driver, NoMultiplierIsNamedWhenNoneWouldFit)
{
    // The margin alone is beyond the limit.
    TestFolder folder;
    DrawingSettings settings;
    settings.margin = QStringLiteral("1e9");
    Converted c = ConvertDxf(folder, EntitiesDxf("0\nLINE\n100\nAcDbLine\n10\n0\n20\n0\n11\n2000\n21\n100\n"), settings);
    ASSERT_TRUE(c.error);
    EXPECT_EQ(namedMultiplier(*c.error), 0);
    EXPECT_TRUE(c.error->message().contains(QStringLiteral("pixels a side that the window shows; try a smaller multiplier or margin; vantorel-convert")));
}

TEST(Driver, MeasuringReadsTheExtentFromTheOriginWithNothingSeeded)
{
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("small.dxf"),
                                      EntitiesDxf("0\nLINE\n100\nAcDbLine\n10\n1\n20\n2\n11\n10\n21\n5\n"));
    ConversionProgress progress;
    EXPECT_EQ(MeasureDrawing(path, QStringLiteral("2"), &progress).size(), QSizeF(300, 150));
    EXPECT_EQ(progress.fraction(), 1.0);
    EXPECT_EQ(MeasureDrawing(folder.write(QStringLiteral("none.dxf"), NoMarkers), QStringLiteral("2")).size(), QSizeF(0, 0));
    try {
        MeasureDrawing(path, QStringLiteral("abc"));
        FAIL();
    } catch (const ConversionError &e) {
        EXPECT_EQ(e.message(), path + QStringLiteral(": the DXF multiplier \"abc\" is not a number"));
    }
}

TEST(Driver, BadMultiplierFailsOnlyWhenUsed)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("abc");
    Converted c = ConvertDxf(folder, NoMarkers, settings);
    EXPECT_FALSE(c.error);
    EXPECT_EQ(c.state.DrawingReady, 1);
}

TEST(Driver, FailureKeepsAnEarlierDrawingReady)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, NoMarkers);
    ASSERT_EQ(c.state.DrawingReady, 1);
    DrawingSettings bad;
    bad.drawWidth = QStringLiteral("-1");
    c.apply(bad);
    EXPECT_TRUE(c.error);
    EXPECT_EQ(c.state.DrawingReady, 1);
}

TEST(Driver, DrawWidthRoundsHalvesToEven)
{
    TestFolder folder;
    DrawingSettings settings;
    settings.drawWidth = QStringLiteral("2.5");
    Converted c = ConvertDxf(folder, NoMarkers, settings);
    EXPECT_EQ(c.canvas.calls()[1], Rec("drawWidth", {2}));
}
} // namespace
