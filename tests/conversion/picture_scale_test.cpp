#include "convert_helper.h"
#include "drawing_header.h"
#include "picture_scale.h"

#include <gtest/gtest.h>

namespace {
DrawingHeader headerOf(int insUnits, int measurement)
{
    DrawingHeader header;
    header.insUnits = insUnits;
    header.measurement = measurement;
    return header;
}

TEST(PictureScale, UnitMultiplierAndPixelsPerMillimetre)
{
    using Source = PictureScale::UnitSource;
    const struct
    {
        const char *name;
        const char *multiplier, *dpi, *units, *plotScale;
        DrawingHeader header;
        const char *unit;
        Source source;
        const char *multiplierText; // what the mapping reads
        double pixelsPerMillimetre;
    } cases[] = {
        {"nothing said: mm", "17.8", "", "", "", {}, "mm", Source::Assumed, "17.8", 17.8},
        {"the multiplier as typed", " 2.5 ", "", "", "", headerOf(1, 0), "in", Source::Insunits, " 2.5 ", 2.5 / 25.4},
        {"$INSUNITS before $MEASUREMENT", "1", "", "", "", headerOf(6, 0), "m", Source::Insunits, "1", 0.001},
        {"unitless: $MEASUREMENT", "1", "", "", "", headerOf(0, 0), "in", Source::Measurement, "1", 1 / 25.4},
        {"unknown $INSUNITS: $MEASUREMENT", "1", "", "", "", headerOf(25, 1), "mm", Source::Measurement, "1", 1},
        {"unknown everything: mm", "1", "", "", "", headerOf(-3, 7), "mm", Source::Assumed, "1", 1},
        {"--units over the header", "1", "", " FT ", "", headerOf(4, 1), "ft", Source::Setting, "1", 1 / 304.8},
        {"dpi in inches", "17.8", "300", "", "", headerOf(1, 0), "in", Source::Insunits, "300", 300 / 25.4},
        {"dpi in feet", "17.8", "10", "", "", headerOf(2, 0), "ft", Source::Insunits, "120", 10 / 25.4},
        {"survey feet", "1", "", "us-ft", "", {}, "us-ft", Source::Setting, "1", 3937 / 1200000.0},
        // The plot scale sizes the picture; a pixel measures the same on paper.
        {"multiplier at 1:50", "10", "", "", "1:50", {}, "mm", Source::Assumed, "0.20000000000000001", 10},
        {"dpi at 2:1", "17.8", "254", "mm", "2:1", {}, "mm", Source::Setting, "20", 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSettings settings;
        settings.multiplier = QLatin1String(c.multiplier);
        settings.dpi = QLatin1String(c.dpi);
        settings.units = QLatin1String(c.units);
        settings.plotScale = QLatin1String(c.plotScale);
        const PictureScale scale = ResolvePictureScale(settings, c.header);
        EXPECT_STREQ(scale.unit.name, c.unit);
        EXPECT_EQ(scale.unitSource, c.source);
        EXPECT_EQ(scale.multiplier, QLatin1String(c.multiplierText));
        EXPECT_NEAR(scale.pixelsPerMillimetre(), c.pixelsPerMillimetre, 1e-12 * c.pixelsPerMillimetre);
    }
}

TEST(PictureScale, SettingsThatMakeNoScaleAreRefused)
{
    const struct
    {
        const char *name, *multiplier, *dpi, *units, *plotScale, *cause;
    } cases[] = {
        {"unknown unit", "1", "", "furlong", "", "the unit \"furlong\" is not one of in, ft, mi, mm"},
        {"dpi zero", "1", "0", "", "", "the dpi must be a number greater than 0, not \"0\""},
        {"dpi text", "1", "fine", "", "", "the dpi must be a number greater than 0, not \"fine\""},
        {"plot scale without a colon", "1", "", "", "50", "the plot scale is written 1:K or K:1"},
        {"plot scale of 0", "1", "", "", "0:1", "the plot scale is written 1:K or K:1"},
        {"plot scale on a bad multiplier", "-2", "", "", "1:2", "the DXF multiplier must be a number greater than 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DrawingSettings settings;
        settings.multiplier = QLatin1String(c.multiplier);
        settings.dpi = QLatin1String(c.dpi);
        settings.units = QLatin1String(c.units);
        settings.plotScale = QLatin1String(c.plotScale);
        try {
            ResolvePictureScale(settings, DrawingHeader());
            ADD_FAILURE() << "no error";
        } catch (const ConversionError &error) {
            EXPECT_EQ(error.kind(), ConversionError::Kind::InvalidSetting);
            EXPECT_TRUE(error.message().contains(QLatin1String(c.cause))) << error.message().toStdString();
        }
    }
}

TEST(PictureScale, TheConversionGivesTheCanvasItsResolution)
{
    // 254 dpi in a drawing in millimetres: 10 pixels a drawing unit, 10000 pixels a metre.
    TestFolder folder;
    DrawingSettings settings;
    settings.dpi = QStringLiteral("254");
    settings.units = QStringLiteral("mm");
    Converted c = ConvertDxf(folder, EntitiesDxf("0\nLINE\n10\n0\n20\n0\n11\n2\n21\n1\n"), settings);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.state.DxfMultiplier, QStringLiteral("10"));
    EXPECT_EQ(c.canvas.resolution(), 10000);
    EXPECT_EQ(c.canvas.image().dotsPerMeterX(), 10000);
    EXPECT_DOUBLE_EQ(PixelsPerMillimetre(c.state), 10);
    EXPECT_EQ(c.canvas.drawing(), std::vector{Rec("line", {0, 6605, 300, 6605 - 150})});

    // A bad setting from the window names the file and no line, and changes nothing.
    settings.units = QStringLiteral("furlong");
    c.apply(settings);
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->kind(), ConversionError::Kind::InvalidSetting);
    EXPECT_TRUE(c.error->message().startsWith(c.path + QStringLiteral(": the unit"))) << c.error->message().toStdString();
}

TEST(PictureScale, ResolutionIsRoundedAndBounded)
{
    PictureScale scale;
    scale.multiplier = QStringLiteral("11.811");
    EXPECT_EQ(scale.dotsPerMetre(), 11811);
    scale.multiplier = QStringLiteral("0.0001"); // 0.1 pixels a metre still records one
    EXPECT_EQ(scale.dotsPerMetre(), 1);
    scale.multiplier = QStringLiteral("1e300");
    EXPECT_EQ(scale.dotsPerMetre(), 2147483647);
    scale.multiplier = QStringLiteral("abc");
    EXPECT_EQ(scale.dotsPerMetre(), 0);
}
} // namespace
