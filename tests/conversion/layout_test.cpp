#include "convert_helper.h"
#include "sheet_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

// Sheets of 100 x 50 mm at one pixel per millimetre: a canvas of 1500 x 750 twips, paper (x, y) at
// (15 x, 750 - 15 y). A viewport 40 x 20 at (50, 25) showing 10 drawing units of height draws the model at
// twice its size, the model's origin at the window's centre: canvas (750, 375).

namespace {
DrawingSettings sheet(const char *name)
{
    DrawingSettings settings;
    settings.multiplier = QStringLiteral("1");
    settings.layout = QString::fromLatin1(name);
    return settings;
}

QByteArray line(double x1, double y1, double x2, double y2, const char *layer = "0")
{
    const auto n = [](double v) { return QByteArray::number(v, 'g', 17); };
    return QByteArray("0\nLINE\n8\n") + layer + "\n100\nAcDbLine\n10\n" + n(x1) + "\n20\n" + n(y1) + "\n11\n" + n(x2) +
           "\n21\n" + n(y2) + "\n";
}

QByteArray paperLine(double x1, double y1, double x2, double y2) { return line(x1, y1, x2, y2) + "67\n1\n"; }

bool drew(const Converted &c, const RecordingCanvas::Call &call)
{
    const auto calls = c.canvas.drawing();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::vector<RecordingCanvas::Call> lines(const Converted &c)
{
    std::vector<RecordingCanvas::Call> found;
    for (const auto &call : c.canvas.drawing()) {
        if (call.op == QLatin1String("line"))
            found.push_back(call);
    }
    return found;
}

// The viewport every test looks through, unless it says otherwise.
QByteArray window(const QByteArray &more = {}) { return SheetViewport(50, 25, 40, 20, 0, 0, 10, more); }
} // namespace

TEST(Layout, SheetCoversItsPaperAndModelShowsThroughAViewportAtItsScale)
{
    TestFolder folder;
    SheetDrawing d;
    d.model = line(-1, 0, 1, 0) + "0\nCIRCLE\n8\n0\n100\nAcDbCircle\n10\n0\n20\n0\n40\n2\n";
    d.sheetA = window() + paperLine(0, 0, 10, 0);
    Converted c = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.width(), 1500.0f);
    EXPECT_EQ(c.canvas.height(), 750.0f);
    const auto calls = c.canvas.drawing();
    // The sheet's line, the viewport's frame, then the model: a line and a circle at twice their size.
    EXPECT_EQ(lines(c), (std::vector<RecordingCanvas::Call>{Rec("line", {0, 750, 150, 750}),
                                                           Rec("line", {720, 375, 780, 375})}));
    EXPECT_TRUE(drew(c, Rec("circle", {750, 375, 60})));
    const auto frame = std::find_if(calls.begin(), calls.end(), [](const auto &call) { return call.op == "polyline"; });
    ASSERT_NE(frame, calls.end());
    const std::vector<float> corners{450, 525, 1050, 525, 1050, 225, 450, 225};
    ASSERT_GE(frame->args.size(), corners.size());
    EXPECT_EQ(std::vector<float>(frame->args.begin(), frame->args.begin() + 8), corners);
}

TEST(Layout, TwistTurnsTheModelClockwiseOnTheSheet)
{
    TestFolder folder;
    SheetDrawing d;
    d.model = line(0, 0, 1, 0);
    d.sheetA = window("51\n90\n");
    Converted c = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    // (1, 0) turned by -90 degrees is (0, -1): two paper units below the centre.
    EXPECT_EQ(lines(c), (std::vector<RecordingCanvas::Call>{Rec("line", {750, 375, 750, 405})}));
}

TEST(Layout, ModelIsClippedToTheViewportsFrame)
{
    TestFolder folder;
    SheetDrawing d;
    d.model = line(-100, 0, 100, 0) + line(30, 0, 40, 0) + line(-1, -100, -1, 100);
    d.sheetA = window();
    Converted c = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    // Across the window: cut at its sides (x 30 and 70 on paper), and at its top and bottom (y 15 and 35);
    // the line beyond it is not drawn.
    EXPECT_EQ(lines(c), (std::vector<RecordingCanvas::Call>{Rec("line", {450, 375, 1050, 375}),
                                                           Rec("line", {720, 525, 720, 225})}));
}

TEST(Layout, ModelIsClippedToANonRectangularBoundary)
{
    TestFolder folder;
    SheetDrawing d;
    // A diamond around the window's centre, 10 paper units each way, is its boundary.
    d.model = line(-100, 1, 100, 1);
    d.sheetA = "0\nLWPOLYLINE\n5\n40\n67\n1\n8\n0\n100\nAcDbPolyline\n90\n4\n70\n1\n"
               "10\n40\n20\n25\n10\n50\n20\n35\n10\n60\n20\n25\n10\n50\n20\n15\n" +
               window("90\n65536\n340\n40\n");
    Converted c = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    // The diamond's sides, then the model's line: paper y 27 crosses the diamond from x 42 to 58.
    EXPECT_EQ(lines(c), (std::vector<RecordingCanvas::Call>{
                            Rec("line", {600, 375, 750, 225}), Rec("line", {750, 225, 900, 375}),
                            Rec("line", {900, 375, 750, 525}), Rec("line", {750, 525, 600, 375}),
                            Rec("line", {630, 345, 870, 345})}));
    // The boundary is the frame: no rectangle besides it.
    const auto calls = c.canvas.drawing();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto &call) { return call.op == "polyline"; }), 0);
}

TEST(Layout, ABoundaryThatNamesNothingClipsToTheFrame)
{
    TestFolder folder;
    SheetDrawing d;
    d.model = line(-100, 0, 100, 0);
    d.sheetA = window("90\n65536\n340\nBAD\n");
    Converted c = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(lines(c), (std::vector<RecordingCanvas::Call>{Rec("line", {450, 375, 1050, 375})}));
    EXPECT_TRUE(c.state.Notes.join('\n').contains(QStringLiteral("names nothing drawn")));
}

TEST(Layout, LayersFrozenInAViewportAreLeftOutOfItOnly)
{
    TestFolder folder;
    SheetDrawing d;
    d.model = line(0, 0, 1, 0, "WALLS") + line(0, 1, 1, 1);
    // Two windows 20 units square at one paper unit per drawing unit; the left one freezes WALLS (handle 11).
    d.sheetA = SheetViewport(25, 25, 20, 20, 0, 0, 20, "331\n11\n") + SheetViewport(75, 25, 20, 20, 0, 0, 20);
    Converted c = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(lines(c), (std::vector<RecordingCanvas::Call>{Rec("line", {375, 360, 390, 360}),
                                                           Rec("line", {1125, 375, 1140, 375}),
                                                           Rec("line", {1125, 360, 1140, 360})}));
}

TEST(Layout, EachLayoutDrawsItsOwnSheetNamedWithoutRegardToCase)
{
    TestFolder folder;
    SheetDrawing d;
    d.model = line(0, 0, 1, 0);
    d.sheetA = paperLine(0, 0, 10, 0);
    d.sheetB = line(10, 10, 20, 10);
    d.plotB = SheetDrawing::PlotSettingsCodes(200, 100);
    Converted c = ConvertDxf(folder, d.dxf(), sheet("sheet b"));
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.width(), 3000.0f);
    EXPECT_EQ(c.canvas.height(), 1500.0f);
    EXPECT_EQ(lines(c), (std::vector<RecordingCanvas::Call>{Rec("line", {150, 1350, 300, 1350})}));

    // Model, by name or by default, is model space as ever: the sheets' entities are not in it.
    for (const char *model : {"", "model"}) {
        Converted m = ConvertDxf(folder, d.dxf(), sheet(model));
        ASSERT_FALSE(m.error) << m.error->message().toStdString();
        EXPECT_EQ(lines(m).size(), 1u) << model;
    }
}

TEST(Layout, AnUnknownNameFailsNamingTheLayoutsThereAre)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, SheetDrawing().dxf(), sheet("Sheet C"));
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->kind(), ConversionError::Kind::InvalidSetting);
    EXPECT_TRUE(c.error->message().contains(QStringLiteral("\"Sheet C\"")));
    EXPECT_TRUE(c.error->message().contains(QStringLiteral("Model, Sheet A, Sheet B"))) << c.error->message().toStdString();
}

TEST(Layout, ListsModelFirstThenTheSheetsByTabOrder)
{
    TestFolder folder;
    EXPECT_EQ(ListLayouts(folder.write(QStringLiteral("sheets.dxf"), SheetDrawing().dxf())),
              (QStringList{"Model", "Sheet A", "Sheet B"}));
    EXPECT_EQ(ListLayouts(folder.write(QStringLiteral("bare.dxf"), EntitiesDxf(line(0, 0, 1, 1)))), QStringList{"Model"});
}

// A name is read in the drawing's code page, as its texts are.
TEST(Layout, NamesAreReadInTheDrawingsCodePage)
{
    TestFolder folder;
    SheetDrawing d;
    d.headerVariables = "9\n$DWGCODEPAGE\n3\nANSI_1252\n";
    d.sheetB = paperLine(0, 0, 10, 0);
    const QByteArray dxf = d.dxf().replace("Sheet B", "Pr\xE9sentation");
    const QString name = QStringLiteral("Pr\u00E9sentation");
    EXPECT_EQ(ListLayouts(folder.write(QStringLiteral("latin.dxf"), dxf)), (QStringList{"Model", "Sheet A", name}));
    DrawingSettings settings = sheet("");
    settings.layout = name.toUpper(); // any case
    Converted c = ConvertDxf(folder, dxf, settings);
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(lines(c).size(), 1u);
}

TEST(Layout, ViewportsThatCannotShowModelSpaceAreLeftOutAndNoted)
{
    struct Case
    {
        const char *name;
        QByteArray codes;
        const char *note;
    };
    const Case cases[] = {
        {"off", "68\n0\n", "is off"},
        {"offByFlag", "90\n131072\n", "is off"},
        {"notPlan", "16\n1\n36\n0\n", "not a plan view"},
        {"noWidth", "40\n0\n", "of no size"},
        {"noHeight", "41\n0\n", "of no size"},
        {"viewHeightZero", "45\n0\n", "of no view height"},
        {"viewHeightNegative", "45\n-5\n", "of no view height"},
        {"scaleBeyondDoubles", "41\n1e300\n45\n1e-300\n", "of no usable scale"},
    };
    for (const Case &row : cases) {
        TestFolder folder;
        SheetDrawing d;
        d.model = line(-1, 0, 1, 0);
        d.sheetA = window(row.codes);
        Converted c = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
        ASSERT_FALSE(c.error) << row.name << ": " << c.error->message().toStdString();
        EXPECT_TRUE(lines(c).empty()) << row.name;
        EXPECT_TRUE(c.state.Notes.join('\n').contains(QLatin1String(row.note))) << row.name;
    }
}

TEST(Layout, FramesPlotOnTheirLayerAndTheOverallViewportHasNone)
{
    struct Case
    {
        const char *name;
        QByteArray viewport;
        int frames;
    };
    const Case cases[] = {
        {"layer0", window(), 1},
        {"layerNeverPlotted", window("8\nNOPLOT\n"), 0},
        {"overall", window("69\n1\n"), 0},
        // An inactive sheet numbers none: its first viewport is the overall one, the next a window.
        {"inactiveSheet", window("68\n0\n69\n0\n") + window("68\n0\n69\n0\n"), 1},
    };
    for (const Case &row : cases) {
        TestFolder folder;
        SheetDrawing d;
        d.sheetA = row.viewport;
        Converted c = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
        ASSERT_FALSE(c.error) << row.name << ": " << c.error->message().toStdString();
        const auto calls = c.canvas.drawing();
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const auto &call) { return call.op == "polyline"; }),
                  row.frames)
            << row.name;
    }
}

TEST(Layout, ASheetWithoutPlotSettingsHoldsWhatIsDrawn)
{
    TestFolder folder;
    SheetDrawing d;
    d.sheetA = paperLine(0, 0, 10, 0);
    d.plotA.clear();
    Converted c = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_TRUE(c.state.Notes.join('\n').contains(QStringLiteral("no plot settings")));
    // Fitted: the line and two pixels all round.
    EXPECT_EQ(c.canvas.width(), float(10 * 15 + 4 * 15));
}

TEST(Layout, AViewportOfNumbersThatAreNoNumbersShowsNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char *name;
        void (*spoil)(LayoutViewport &, double);
        const char *why;
    };
    const Case cases[] = {
        {"width", [](LayoutViewport &v, double n) { v.width = n; }, "of no size"},
        {"centre", [](LayoutViewport &v, double n) { v.centre.setX(n); }, "of no size"},
        {"viewHeight", [](LayoutViewport &v, double n) { v.viewHeight = n; }, "of no view height"},
        {"viewCentre", [](LayoutViewport &v, double n) { v.viewCentre.setY(n); }, "of no view height"},
        {"twist", [](LayoutViewport &v, double n) { v.twist = n; }, "of no view height"},
        {"direction", [](LayoutViewport &v, double n) { v.direction[2] = n; }, "not a plan view"},
    };
    for (const Case &row : cases) {
        LayoutViewport view;
        view.width = 40;
        view.height = 20;
        view.viewHeight = 10;
        EXPECT_STREQ(view.hiddenBecause(), "") << row.name;
        row.spoil(view, nan);
        EXPECT_STREQ(view.hiddenBecause(), row.why) << row.name;
    }
}

// The multiplier and the dpi count pixels of paper, in the unit the layout is plotted in, whatever the
// drawing's own unit.
TEST(Layout, DpiAndMultiplierCountPixelsOfPaper)
{
    struct Case
    {
        const char *name;
        QByteArray plot;
        const char *multiplier;
        const char *dpi;
        QByteArray headerVariables;
        float width, height; // the canvas, twips
        int dotsPerMetre;
    };
    const QByteArray inches = SheetDrawing::PlotSettingsCodes(254, 127, "72\n0\n"); // a sheet of 10 x 5 inches
    const Case cases[] = {
        {"millimetresByDpi", SheetDrawing::PlotSettingsCodes(100, 50), "17.8", "254", {}, 1000 * 15, 500 * 15, 10000},
        {"inchesByDpi", inches, "17.8", "30", {}, 300 * 15, 150 * 15, 1181},
        {"inchesByMultiplier", inches, "2", "", {}, 20 * 15, 10 * 15, 79},
        // A drawing in inches is still plotted on millimetre paper.
        {"drawingInInches", SheetDrawing::PlotSettingsCodes(100, 50), "17.8", "254", "9\n$INSUNITS\n70\n1\n",
         1000 * 15, 500 * 15, 10000},
    };
    for (const Case &row : cases) {
        TestFolder folder;
        SheetDrawing d;
        d.plotA = row.plot;
        d.headerVariables = row.headerVariables;
        DrawingSettings settings = sheet("Sheet A");
        settings.multiplier = QString::fromLatin1(row.multiplier);
        settings.dpi = QString::fromLatin1(row.dpi);
        Converted c = ConvertDxf(folder, d.dxf(), settings);
        ASSERT_FALSE(c.error) << row.name << ": " << c.error->message().toStdString();
        EXPECT_EQ(c.canvas.width(), row.width) << row.name;
        EXPECT_EQ(c.canvas.height(), row.height) << row.name;
        EXPECT_EQ(c.state.Scale.dotsPerMetre(), row.dotsPerMetre) << row.name;
    }
}

TEST(Layout, APlotScaleIsForModelSpaceOnly)
{
    TestFolder folder;
    DrawingSettings settings = sheet("Sheet A");
    settings.plotScale = QStringLiteral("1:50");
    Converted c = ConvertDxf(folder, SheetDrawing().dxf(), settings);
    ASSERT_TRUE(c.error);
    EXPECT_EQ(c.error->kind(), ConversionError::Kind::InvalidSetting);
    EXPECT_TRUE(c.error->message().contains(QStringLiteral("plot scale applies to model space"))) << c.error->message().toStdString();
}

// DASHED is a dash of 2 and a gap of 1. Through the viewport at scale 2 a model line of 6 is 12 mm of paper
// from x 44 to 56 on y 25 (canvas y 375): with $PSLTSCALE 1 the pattern keeps its 3 mm of paper (1.5 of model:
// end dashes of half a dash, then whole patterns), with 0 it is 3 of model, 6 mm of paper. The sheet's own
// line, 6 mm at y 10 (canvas y 600), keeps its 3 mm either way.
TEST(Layout, PaperSpaceLinetypeScaleKeepsPatternsAtTheirPaperLength)
{
    struct Case
    {
        const char *name;
        QByteArray psltscale;
        std::vector<RecordingCanvas::Call> model;
    };
    const std::vector<RecordingCanvas::Call> paper{Rec("line", {150, 600, 165, 600}), Rec("line", {180, 600, 210, 600}),
                                                   Rec("line", {225, 600, 240, 600})};
    const Case cases[] = {
        {"paperLengths", "9\n$PSLTSCALE\n70\n1\n",
         {Rec("line", {660, 375, 675, 375}), Rec("line", {690, 375, 720, 375}), Rec("line", {735, 375, 765, 375}),
          Rec("line", {780, 375, 810, 375}), Rec("line", {825, 375, 840, 375})}},
        {"paperLengthsUnsaid", {},
         {Rec("line", {660, 375, 675, 375}), Rec("line", {690, 375, 720, 375}), Rec("line", {735, 375, 765, 375}),
          Rec("line", {780, 375, 810, 375}), Rec("line", {825, 375, 840, 375})}},
        {"modelLengths", "9\n$PSLTSCALE\n70\n0\n",
         {Rec("line", {660, 375, 690, 375}), Rec("line", {720, 375, 780, 375}), Rec("line", {810, 375, 840, 375})}},
    };
    for (const Case &row : cases) {
        TestFolder folder;
        SheetDrawing d;
        d.headerVariables = row.psltscale;
        d.tables = "0\nTABLE\n2\nLTYPE\n0\nLTYPE\n2\nDASHED\n70\n0\n3\n\n72\n65\n73\n2\n40\n3\n49\n2\n74\n0\n49\n-1\n74\n0\n"
                   "0\nENDTAB\n";
        d.model = line(-3, 0, 3, 0) + "6\nDASHED\n";
        d.sheetA = paperLine(10, 10, 16, 10) + "6\nDASHED\n" + window();
        Converted c = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
        ASSERT_FALSE(c.error) << row.name << ": " << c.error->message().toStdString();
        std::vector<RecordingCanvas::Call> want = paper;
        want.insert(want.end(), row.model.begin(), row.model.end());
        EXPECT_EQ(lines(c), want) << row.name;
    }
}

// Line weights are millimetres of paper: a model line of 0.5 mm is 2 pixels at 4 pixels a millimetre through
// a viewport at scale 2 or at scale 1/2, as the sheet's own line of 1 mm is 4.
TEST(Layout, LineWeightsAreMillimetresOfPaper)
{
    for (const double viewHeight : {10.0, 40.0}) {
        TestFolder folder;
        SheetDrawing d;
        d.headerVariables = "9\n$LWDISPLAY\n290\n1\n";
        d.model = line(-1, 0, 1, 0) + "370\n50\n";
        d.sheetA = paperLine(0, 0, 10, 0) + "370\n100\n" + SheetViewport(50, 25, 40, 20, 0, 0, viewHeight, "370\n0\n");
        DrawingSettings settings = sheet("Sheet A");
        settings.multiplier = QStringLiteral("4");
        Converted c = ConvertDxf(folder, d.dxf(), settings);
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        std::vector<float> weights;
        for (const RecordingCanvas::Call &call : c.canvas.calls())
            if (call.op == QLatin1String("lineWeight"))
                weights.push_back(call.args[0]);
        // The sheet's line, the frame at the thinnest, the model's line.
        EXPECT_EQ(weights, (std::vector<float>{4, 0, 2})) << viewHeight;
    }
}

// A sheet plotted at 1:2 covers twice its paper: 100 x 50 mm of paper hold 200 x 100 paper-space units, and
// a line of 10 is 5 pixels at one pixel a millimetre of paper. A print scale that is no number above 0 is 1:1.
TEST(Layout, APrintScaleFitsTheSheetToItsPaper)
{
    struct Case
    {
        const char *name;
        QByteArray codes;
        float lineEnd; // the line from the sheet's origin, twips
    };
    const Case cases[] = {
        {"custom", "142\n1\n143\n2\n", 75},
        {"standard", "70\n16\n75\n0\n147\n0.5\n142\n1\n143\n1\n", 75},
        {"standardUnused", "70\n0\n147\n0.5\n", 150},
        {"denominatorZero", "142\n1\n143\n0\n", 150},
        {"negative", "142\n-1\n143\n2\n", 150},
    };
    for (const Case &row : cases) {
        TestFolder folder;
        SheetDrawing d;
        d.plotA = SheetDrawing::PlotSettingsCodes(100, 50, row.codes);
        d.sheetA = paperLine(0, 0, 10, 0);
        Converted c = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
        ASSERT_FALSE(c.error) << row.name << ": " << c.error->message().toStdString();
        EXPECT_EQ(c.canvas.width(), 1500.0f) << row.name;
        EXPECT_EQ(c.canvas.height(), 750.0f) << row.name;
        EXPECT_EQ(lines(c), (std::vector<RecordingCanvas::Call>{Rec("line", {0, 750, row.lineEnd, 750})})) << row.name;
    }
}

// A layer that is never plotted shows in model space, as CAD shows it, but leaves nothing on a sheet: neither
// the sheet's own entities on it nor the model's seen through a viewport.
TEST(Layout, LayersNeverPlottedLeaveNothingOnTheSheet)
{
    TestFolder folder;
    SheetDrawing d;
    d.model = line(-1, 0, 1, 0, "NOPLOT") + line(0, -1, 0, 1);
    d.sheetA = window() + line(0, 0, 10, 0, "NOPLOT") + "67\n1\n";
    Converted plotted = ConvertDxf(folder, d.dxf(), sheet("Sheet A"));
    ASSERT_FALSE(plotted.error) << plotted.error->message().toStdString();
    EXPECT_EQ(lines(plotted), (std::vector<RecordingCanvas::Call>{Rec("line", {750, 405, 750, 345})}));
    DrawingSettings model;
    model.multiplier = QStringLiteral("1");
    Converted shown = ConvertDxf(folder, d.dxf(), model);
    ASSERT_FALSE(shown.error) << shown.error->message().toStdString();
    EXPECT_EQ(lines(shown).size(), 2u);
}

// A sheet too large for the canvas names the largest multiplier or dpi whose paper fits, as model space does.
TEST(Layout, ASheetTooLargeNamesTheLargestSettingThatFits)
{
    struct Case
    {
        const char *name;
        const char *multiplier;
        const char *dpi;
        const char *advice;
    };
    // 100 x 50 mm of paper within the canvas's sides and pixels.
    const Case cases[] = {
        {"multiplier", "1e9", "", "try a smaller multiplier: "},
        {"dpi", "17.8", "1e9", "try a smaller dpi: "},
    };
    for (const Case &row : cases) {
        TestFolder folder;
        SheetDrawing d;
        DrawingSettings settings = sheet("Sheet A");
        settings.multiplier = QString::fromLatin1(row.multiplier);
        settings.dpi = QString::fromLatin1(row.dpi);
        Converted c = ConvertDxf(folder, d.dxf(), settings);
        ASSERT_TRUE(c.error) << row.name;
        EXPECT_EQ(c.error->kind(), ConversionError::Kind::TooLarge) << row.name;
        const QString message = c.error->message();
        EXPECT_TRUE(message.contains(QLatin1String(row.advice)) && message.contains(QLatin1String("is the largest that fits")))
            << row.name << ": " << message.toStdString();
    }
}
