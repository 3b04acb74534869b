#include "convert_helper.h"
#include "picture_file.h"
#include "raster_canvas.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

namespace {
constexpr float Pi = std::numbers::pi_v<float>;
constexpr std::uint32_t White = 0xFFFFFF;

// At multiplier 1 a drawing unit is 15 twips, and the default canvas is 6605 twips high.
DrawingSettings atOne()
{
    DrawingSettings s;
    s.multiplier = QStringLiteral("1");
    return s;
}

std::vector<RecordingCanvas::Call> drawnAtOne(const QByteArray &entities)
{
    TestFolder folder;
    Converted c = ConvertDxf(folder, EntitiesDxf(entities), atOne());
    EXPECT_FALSE(c.error) << c.error->message().toStdString();
    return c.canvas.drawing();
}

// Canvas x and y of drawing point (x, y) at multiplier 1.
float cx(double x) { return float(x * 15); }
float cy(double y) { return float(6605 - y * 15); }

RecordingCanvas::Call segment(double x1, double y1, double x2, double y2)
{
    return Rec("polyline", {cx(x1), cy(y1), cx(x2), cy(y2)});
}

// A vertex of a polyline written both ways: position, bulge and widths (negative: not written).
struct V
{
    double x, y, bulge = 0, startWidth = -1, endWidth = -1;
};

QByteArray n(double v) { return QByteArray::number(v, 'g', 17); }

QByteArray vertexCodes(const V &v)
{
    QByteArray out = "10\n" + n(v.x) + "\n20\n" + n(v.y) + "\n";
    if (v.startWidth >= 0)
        out += "40\n" + n(v.startWidth) + "\n";
    if (v.endWidth >= 0)
        out += "41\n" + n(v.endWidth) + "\n";
    if (v.bulge != 0)
        out += "42\n" + n(v.bulge) + "\n";
    return out;
}

QByteArray lightweight(int flags, const std::vector<V> &vs, const QByteArray &head = {})
{
    QByteArray out = "0\nLWPOLYLINE\n8\n0\n" + head + "90\n" + QByteArray::number(vs.size()) + "\n70\n" +
                     QByteArray::number(flags) + "\n";
    for (const V &v : vs)
        out += vertexCodes(v);
    return out;
}

QByteArray heavy(int flags, const std::vector<V> &vs, const QByteArray &head = {})
{
    QByteArray out = "0\nPOLYLINE\n8\n0\n66\n1\n10\n0\n20\n0\n30\n0\n" + head + "70\n" + QByteArray::number(flags) + "\n";
    for (const V &v : vs)
        out += "0\nVERTEX\n8\n0\n" + vertexCodes(v) + "30\n0\n";
    return out + "0\nSEQEND\n8\n0\n";
}

TEST(HeavyPolyline, ClosedWithABulge)
{
    // A half turn bulging below its chord from (10, 10) to (30, 10), then straight round a square.
    const auto drawn = drawnAtOne(heavy(1, {{10, 10, 1}, {30, 10}, {30, 30}, {10, 30}}));
    EXPECT_EQ(drawn, (std::vector{Rec("arc", {cx(20), cy(10), 150, Pi, 0}), Rec("line", {cx(30), cy(10), cx(30), cy(30)}),
                                  Rec("line", {cx(30), cy(30), cx(10), cy(30)}),
                                  Rec("line", {cx(10), cy(30), cx(10), cy(10)})}));
}

TEST(HeavyPolyline, DrawsAsTheLightweightPolylineWithTheSameVertices)
{
    const struct
    {
        const char *name;
        int flags;
        std::vector<V> vertices;
        QByteArray head; // codes before the vertices, the same for both kinds
    } cases[] = {
        {"Open", 0, {{10, 10}, {30, 10}, {30, 30}}, {}},
        {"ClosedWithBulges", 1, {{10, 10, 0.5}, {30, 10, -1}, {30, 30}, {10, 30, 2}}, {}},
        {"WidthsPerVertex", 1, {{10, 10, 0, 2, 6}, {60, 10, 0.4, 6, 0}, {60, 40, 0, 3, 3}}, {}},
        {"NarrowerThanAPixel", 0, {{10, 10, 0, 0.5, 0.5}, {60, 10, 0, 0.5, 0.5}}, {}},
        {"MirroredByItsNormal", 1, {{-10, 10, 0.5}, {-30, 10}, {-30, 30}}, "210\n0\n220\n0\n230\n-1\n"},
        {"TiltedNormal", 0, {{10, 10}, {30, 10, 0.3}, {30, 30}}, "210\n0.6\n220\n0\n230\n0.8\n"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const auto light = drawnAtOne(lightweight(k.flags, k.vertices, k.head));
        EXPECT_FALSE(light.empty());
        EXPECT_EQ(drawnAtOne(heavy(k.flags, k.vertices, k.head)), light);
    }
}

TEST(HeavyPolyline, DefaultWidthsOnThePolylineReachEveryVertex)
{
    // 40 and 41 on the POLYLINE are the widths of each vertex that writes none; 43 on the lightweight one.
    const auto light = drawnAtOne(lightweight(0, {{10, 10}, {60, 10}, {60, 40}}, "43\n4\n"));
    EXPECT_EQ(drawnAtOne(heavy(0, {{10, 10}, {60, 10}, {60, 40}}, "40\n4\n41\n4\n")), light);
    ASSERT_EQ(light.size(), 1u);
    EXPECT_EQ(light[0], Rec("fill", {cx(10), cy(40), cx(62), cy(8)}));
}

TEST(HeavyPolyline, ThreeDimensionalIsDrawnInThePlanView)
{
    // Its vertices are the drawing's own: z drops out, and a normal pointing down mirrors nothing.
    const QByteArray vertices = "0\nVERTEX\n70\n32\n10\n10\n20\n10\n30\n5\n"
                                "0\nVERTEX\n70\n32\n10\n30\n20\n10\n30\n-5\n"
                                "0\nVERTEX\n70\n32\n10\n30\n20\n30\n30\n100\n0\nSEQEND\n";
    const auto open = std::vector{Rec("line", {cx(10), cy(10), cx(30), cy(10)}), Rec("line", {cx(30), cy(10), cx(30), cy(30)})};
    EXPECT_EQ(drawnAtOne("0\nPOLYLINE\n66\n1\n70\n8\n" + vertices), open);
    EXPECT_EQ(drawnAtOne("0\nPOLYLINE\n66\n1\n70\n8\n210\n0\n220\n0\n230\n-1\n" + vertices), open);
    auto closed = open;
    closed.push_back(Rec("line", {cx(30), cy(30), cx(10), cy(10)}));
    EXPECT_EQ(drawnAtOne("0\nPOLYLINE\n66\n1\n70\n9\n" + vertices), closed);
}

TEST(HeavyPolyline, PolyfaceMeshDrawsTheEdgesItsFacesShow)
{
    // Four corners and two faces: a quad whose edge from corner 3 to corner 4 is hidden, and a triangle.
    const QByteArray mesh = "0\nPOLYLINE\n66\n1\n70\n64\n71\n4\n72\n2\n"
                            "0\nVERTEX\n70\n192\n10\n10\n20\n10\n30\n0\n"
                            "0\nVERTEX\n70\n192\n10\n30\n20\n10\n30\n0\n"
                            "0\nVERTEX\n70\n192\n10\n30\n20\n30\n30\n4\n"
                            "0\nVERTEX\n70\n192\n10\n10\n20\n30\n30\n4\n"
                            "0\nVERTEX\n70\n128\n10\n0\n20\n0\n30\n0\n71\n1\n72\n2\n73\n-3\n74\n4\n"
                            "0\nVERTEX\n70\n128\n10\n0\n20\n0\n30\n0\n71\n1\n72\n2\n73\n3\n"
                            "0\nSEQEND\n";
    EXPECT_EQ(drawnAtOne(mesh), (std::vector{segment(10, 10, 30, 10), segment(30, 10, 30, 30), segment(10, 30, 10, 10),
                                             segment(10, 10, 30, 10), segment(30, 10, 30, 30), segment(30, 30, 10, 10)}));
}

TEST(HeavyPolyline, PolygonMeshDrawsItsRowsAndColumns)
{
    // A 2 x 3 mesh: two rows of three vertices, three columns of two.
    const QByteArray vertices = "0\nVERTEX\n70\n64\n10\n10\n20\n10\n30\n0\n"
                                "0\nVERTEX\n70\n64\n10\n20\n20\n10\n30\n1\n"
                                "0\nVERTEX\n70\n64\n10\n30\n20\n10\n30\n2\n"
                                "0\nVERTEX\n70\n64\n10\n10\n20\n20\n30\n3\n"
                                "0\nVERTEX\n70\n64\n10\n20\n20\n20\n30\n4\n"
                                "0\nVERTEX\n70\n64\n10\n30\n20\n20\n30\n5\n0\nSEQEND\n";
    const auto columns = std::vector{segment(10, 10, 10, 20), segment(20, 10, 20, 20), segment(30, 10, 30, 20)};
    auto open = std::vector{Rec("polyline", {cx(10), cy(10), cx(20), cy(10), cx(30), cy(10)}),
                            Rec("polyline", {cx(10), cy(20), cx(20), cy(20), cx(30), cy(20)})};
    open.insert(open.end(), columns.begin(), columns.end());
    EXPECT_EQ(drawnAtOne("0\nPOLYLINE\n66\n1\n70\n16\n71\n2\n72\n3\n" + vertices), open);
    // Closed along N, each row returns to its start; closed along M, a column of two has nothing to close.
    auto closed = std::vector{Rec("polyline", {cx(10), cy(10), cx(20), cy(10), cx(30), cy(10), cx(10), cy(10)}),
                              Rec("polyline", {cx(10), cy(20), cx(20), cy(20), cx(30), cy(20), cx(10), cy(20)})};
    closed.insert(closed.end(), columns.begin(), columns.end());
    EXPECT_EQ(drawnAtOne("0\nPOLYLINE\n66\n1\n70\n49\n71\n2\n72\n3\n" + vertices), closed);
}

TEST(HeavyPolyline, SmoothedPolygonMeshShowsItsFittedSurface)
{
    // A 2 x 2 control mesh smoothed into a 2 x 3 surface (73, 74): the fitted vertices (flag 8) make the
    // rows and columns; the control points (flag 16) are its frame, not shown.
    const QByteArray mesh = "0\nPOLYLINE\n66\n1\n70\n20\n71\n2\n72\n2\n73\n2\n74\n3\n75\n5\n"
                            "0\nVERTEX\n70\n80\n10\n0\n20\n0\n30\n0\n"
                            "0\nVERTEX\n70\n72\n10\n10\n20\n10\n30\n0\n"
                            "0\nVERTEX\n70\n72\n10\n20\n20\n12\n30\n3\n"
                            "0\nVERTEX\n70\n72\n10\n30\n20\n10\n30\n0\n"
                            "0\nVERTEX\n70\n72\n10\n10\n20\n20\n30\n0\n"
                            "0\nVERTEX\n70\n72\n10\n20\n20\n22\n30\n3\n"
                            "0\nVERTEX\n70\n72\n10\n30\n20\n20\n30\n0\n"
                            "0\nVERTEX\n70\n80\n10\n0\n20\n90\n30\n0\n"
                            "0\nVERTEX\n70\n80\n10\n90\n20\n0\n30\n0\n"
                            "0\nVERTEX\n70\n80\n10\n90\n20\n90\n30\n0\n0\nSEQEND\n";
    EXPECT_EQ(drawnAtOne(mesh), (std::vector{Rec("polyline", {cx(10), cy(10), cx(20), cy(12), cx(30), cy(10)}),
                                             Rec("polyline", {cx(10), cy(20), cx(20), cy(22), cx(30), cy(20)}),
                                             segment(10, 10, 10, 20), segment(20, 12, 20, 22), segment(30, 10, 30, 20)}));
    // Without its fitted vertices, the control mesh is all there is to show.
    EXPECT_EQ(drawnAtOne("0\nPOLYLINE\n66\n1\n70\n16\n71\n2\n72\n2\n"
                         "0\nVERTEX\n70\n80\n10\n0\n20\n0\n0\nVERTEX\n70\n80\n10\n0\n20\n90\n"
                         "0\nVERTEX\n70\n80\n10\n90\n20\n0\n0\nVERTEX\n70\n80\n10\n90\n20\n90\n0\nSEQEND\n"),
              (std::vector{segment(0, 0, 0, 90), segment(90, 0, 90, 90), segment(0, 0, 90, 0), segment(0, 90, 90, 90)}));
}

TEST(EndlessLines, AreCutToTheCanvasGrownByAPixel)
{
    // The canvas is 10490 x 6605 twips; lines are cut at -15 and at the far side + 15.
    const struct
    {
        const char *name;
        QByteArray entity;
        std::vector<RecordingCanvas::Call> drawn;
    } cases[] = {
        {"XlineAcross", "0\nXLINE\n10\n100\n20\n100\n11\n1\n21\n0\n", {Rec("line", {-15, 5105, 10505, 5105})}},
        {"XlineBackwards", "0\nXLINE\n10\n100\n20\n100\n11\n-2\n21\n0\n", {Rec("line", {10505, 5105, -15, 5105})}},
        {"XlineDiagonal", "0\nXLINE\n10\n0\n20\n0\n11\n1\n21\n1\n", {Rec("line", {-15, 6620, 6620, -15})}},
        {"RayRight", "0\nRAY\n10\n100\n20\n100\n11\n1\n21\n0\n", {Rec("line", {1500, 5105, 10505, 5105})}},
        {"RayLeft", "0\nRAY\n10\n100\n20\n100\n11\n-1\n21\n0\n", {Rec("line", {1500, 5105, -15, 5105})}},
        {"RayUp", "0\nRAY\n10\n100\n20\n100\n11\n0\n21\n1\n", {Rec("line", {1500, 5105, 1500, -15})}},
        {"RayFromAboveDownThrough", "0\nRAY\n10\n100\n20\n1000\n11\n0\n21\n-1\n", {Rec("line", {1500, -15, 1500, 6620})}},
        {"RayAwayFromTheCanvas", "0\nRAY\n10\n100\n20\n1000\n11\n0\n21\n1\n", {}},
        {"XlineMissesTheCanvas", "0\nXLINE\n10\n100\n20\n1000\n11\n1\n21\n0\n", {}},
        {"NoDirection", "0\nXLINE\n10\n100\n20\n100\n11\n0\n21\n0\n", {}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(drawnAtOne(k.entity), k.drawn);
    }
}

TEST(EndlessLines, NeverWidenOrMoveTheDrawing)
{
    // Through points far below, left of and beyond the origin; only the LINE sizes and places the canvas.
    TestFolder folder;
    Converted c = ConvertDxf(folder,
                             EntitiesDxf("0\nXLINE\n10\n-5000\n20\n-3000\n11\n1\n21\n0\n"
                                         "0\nRAY\n10\n9000\n20\n9000\n11\n-1\n21\n-1\n"
                                         "0\nLINE\n10\n10\n20\n20\n11\n30\n21\n40\n"),
                             atOne());
    ASSERT_FALSE(c.error) << c.error->message().toStdString();
    EXPECT_EQ(c.canvas.width(), 10490.0f);
    EXPECT_EQ(c.canvas.height(), 6605.0f);
    EXPECT_EQ(c.state.ShiftX, 0);
    EXPECT_EQ(c.state.ShiftY, 0);
    const auto drawn = c.canvas.drawing();
    ASSERT_EQ(drawn.size(), 2u); // the XLINE lies below the canvas
    EXPECT_EQ(drawn[0].op, QStringLiteral("line"));
    EXPECT_EQ(drawn[1], Rec("line", {150, 6305, 450, 6005}));
}

TEST(Solid, CornersGoRoundOneTwoFourThree)
{
    const QByteArray square = "10\n10\n20\n10\n11\n30\n21\n10\n12\n10\n22\n30\n13\n30\n23\n30\n";
    const auto quad = std::vector{Rec("fill", {cx(10), cy(30), cx(30), cy(10)}),
                                  Rec("polyline", {cx(10), cy(10), cx(30), cy(10), cx(30), cy(30), cx(10), cy(30), cx(10), cy(10)})};
    EXPECT_EQ(drawnAtOne("0\nSOLID\n" + square), quad);
    EXPECT_EQ(drawnAtOne("0\nTRACE\n" + square), quad);
    // A third corner equal to the fourth makes a triangle.
    EXPECT_EQ(drawnAtOne("0\nSOLID\n10\n10\n20\n10\n11\n30\n21\n10\n12\n20\n22\n30\n13\n20\n23\n30\n"),
              (std::vector{Rec("fill", {cx(10), cy(30), cx(30), cy(10)}),
                           Rec("polyline", {cx(10), cy(10), cx(30), cy(10), cx(20), cy(30), cx(10), cy(10)})}));
}

TEST(Face, SeventyHidesEdges)
{
    const QByteArray corners = "10\n10\n20\n10\n30\n0\n11\n30\n21\n10\n31\n0\n12\n30\n22\n30\n32\n9\n13\n10\n23\n30\n33\n9\n";
    const RecordingCanvas::Call e1 = segment(10, 10, 30, 10), e2 = segment(30, 10, 30, 30), e3 = segment(30, 30, 10, 30),
                                e4 = segment(10, 30, 10, 10);
    const struct
    {
        int flags;
        std::vector<RecordingCanvas::Call> drawn;
    } cases[] = {{0, {e1, e2, e3, e4}}, {2, {e1, e3, e4}}, {5, {e2, e4}}, {15, {}}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.flags);
        EXPECT_EQ(drawnAtOne("0\n3DFACE\n" + corners + "70\n" + QByteArray::number(k.flags) + "\n"), k.drawn);
    }
    // A triangle repeats its third corner: the edge between the two is nothing.
    EXPECT_EQ(drawnAtOne("0\n3DFACE\n10\n10\n20\n10\n11\n30\n21\n10\n12\n30\n22\n30\n13\n30\n23\n30\n"),
              (std::vector{e1, e2, segment(30, 30, 10, 10)}));
}

TEST(Image, FrameIsTheImageOrItsClippingBoundary)
{
    // 40 x 20 pixels of half a unit from (10, 10); clip corners are in pixels, counted down from the top left.
    const QByteArray image = "0\nIMAGE\n10\n10\n20\n10\n30\n0\n11\n0.5\n21\n0\n12\n0\n22\n0.5\n13\n40\n23\n20\n";
    const QByteArray rectangle = "71\n1\n91\n2\n14\n9.5\n24\n9.5\n14\n19.5\n24\n19.5\n";
    const auto closed = [](std::initializer_list<QPointF> corners) {
        std::vector<float> xy;
        for (const QPointF &p : corners)
            xy.insert(xy.end(), {cx(p.x()), cy(p.y())});
        xy.insert(xy.end(), {xy[0], xy[1]});
        return std::vector{Rec("polyline", xy)};
    };
    const auto whole = closed({{10, 20}, {30, 20}, {30, 10}, {10, 10}});
    const struct
    {
        const char *name;
        QByteArray entity;
        std::vector<RecordingCanvas::Call> drawn;
    } cases[] = {
        {"Whole", image, whole},
        {"BoundaryNotInUse", image + "280\n0\n" + rectangle, whole},
        {"ClippedToARectangle", image + "280\n1\n" + rectangle, closed({{15, 15}, {20, 15}, {20, 10}, {15, 10}})},
        {"ClippedToAPolygon", image + "280\n1\n71\n2\n91\n3\n14\n-0.5\n24\n-0.5\n14\n39.5\n24\n-0.5\n14\n19.5\n24\n19.5\n",
         closed({{10, 20}, {30, 20}, {20, 10}})},
        {"TurnedAQuarter",
         "0\nIMAGE\n10\n10\n20\n10\n11\n0\n21\n0.5\n12\n-0.5\n22\n0\n13\n40\n23\n20\n",
         closed({{0, 10}, {0, 30}, {10, 30}, {10, 10}})},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(drawnAtOne(k.entity), k.drawn);
    }
}

TEST(Mesh, DrawsTheEdgesOfItsFaces)
{
    // Four vertices, then a face list of a triangle, a second triangle and a face that names a vertex the
    // mesh lacks; then an edge list, creases and an override, whose 90s and 92s are not faces or vertices.
    const QByteArray mesh = "0\nMESH\n100\nAcDbSubDMesh\n71\n2\n72\n0\n91\n0\n92\n4\n"
                            "10\n10\n20\n10\n30\n0\n10\n30\n20\n10\n30\n0\n"
                            "10\n30\n20\n30\n30\n5\n10\n10\n20\n30\n30\n5\n"
                            "93\n11\n90\n3\n90\n0\n90\n1\n90\n2\n90\n3\n90\n0\n90\n2\n90\n3\n90\n2\n90\n0\n90\n7\n"
                            "94\n1\n90\n0\n90\n1\n95\n1\n140\n0\n"
                            "90\n1\n91\n0\n92\n1\n90\n0\n62\n1\n10\n99\n20\n99\n";
    EXPECT_EQ(drawnAtOne(mesh),
              (std::vector{Rec("polyline", {cx(10), cy(10), cx(30), cy(10), cx(30), cy(30), cx(10), cy(10)}),
                           Rec("polyline", {cx(10), cy(10), cx(30), cy(30), cx(10), cy(30), cx(10), cy(10)})}));
    // A face list that runs out draws the faces it has.
    EXPECT_EQ(drawnAtOne("0\nMESH\n92\n2\n10\n10\n20\n10\n10\n30\n20\n10\n93\n9\n90\n2\n90\n0\n90\n1\n90\n4\n90\n0\n"),
              (std::vector{segment(10, 10, 30, 10)}));
}

TEST(PolylineWidth, BandsWhereTheWidthReachesAPixel)
{
    // From (10, 20) to (50, 20), and on to (50, 60) where a third vertex is written; the band's box is
    // what the fill records.
    const QByteArray start = "10\n10\n20\n20\n", end = "10\n50\n20\n20\n";
    const struct
    {
        const char *name;
        QByteArray vertices;
        const char *multiplier;
        std::vector<RecordingCanvas::Call> drawn;
    } cases[] = {
        {"Constant", "43\n4\n" + start + end, "1", {Rec("fill", {cx(10), cy(22), cx(50), cy(18)})}},
        {"UnderAPixel", "43\n0.5\n" + start + end, "1", {Rec("line", {cx(10), cy(20), cx(50), cy(20)})}},
        {"APixelAtTwiceTheScale", "43\n0.5\n" + start + end, "2", {Rec("fill", {300, 6605 - 607.5, 1500, 6605 - 592.5})}},
        // Where a band narrows below a pixel its fill covers no pixel centre: its centre line shows there.
        {"Tapering", start + "40\n0\n41\n8\n" + end, "1",
         {Rec("line", {cx(10), cy(20), cx(50), cy(20)}), Rec("fill", {cx(10), cy(24), cx(50), cy(16)})}},
        // A segment without width beside a wide one is a line, not an empty band.
        {"WideThenThin", start + "40\n4\n41\n4\n" + end + "40\n0\n41\n0\n10\n50\n20\n60\n", "1",
         {Rec("line", {cx(50), cy(20), cx(50), cy(60)}), Rec("fill", {cx(10), cy(22), cx(50), cy(18)})}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        DrawingSettings settings;
        settings.multiplier = QString::fromLatin1(k.multiplier);
        TestFolder folder;
        Converted c = ConvertDxf(folder, EntitiesDxf("0\nLWPOLYLINE\n70\n0\n" + k.vertices), settings);
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        EXPECT_EQ(c.canvas.drawing(), k.drawn);
    }
}

TEST(FillMode, OffDrawsSolidsTracesAndWidePolylinesAsOutlines)
{
    // A SOLID and a TRACE from (10, 10) to (30, 20), and a polyline 4 units wide from (10, 20) to (50, 20).
    const QByteArray corners = "10\n10\n20\n10\n11\n30\n21\n10\n12\n10\n22\n20\n13\n30\n23\n20\n";
    const QByteArray wide = "0\nLWPOLYLINE\n70\n0\n43\n4\n10\n10\n20\n20\n10\n50\n20\n20\n";
    const RecordingCanvas::Call outline =
        Rec("polyline", {cx(10), cy(10), cx(30), cy(10), cx(30), cy(20), cx(10), cy(20), cx(10), cy(10)});
    const RecordingCanvas::Call filled = Rec("fill", {cx(10), cy(20), cx(30), cy(10)});
    const RecordingCanvas::Call band =
        Rec("polyline", {cx(10), cy(18), cx(50), cy(18), cx(50), cy(22), cx(10), cy(22), cx(10), cy(18)});
    const RecordingCanvas::Call bandFilled = Rec("fill", {cx(10), cy(22), cx(50), cy(18)});
    const struct
    {
        const char *name;
        QByteArray header;
        QByteArray entity;
        std::vector<RecordingCanvas::Call> drawn;
    } cases[] = {
        {"solid, fill mode off", "9\n$FILLMODE\n70\n0\n", "0\nSOLID\n" + corners, {outline}},
        {"trace, fill mode off", "9\n$FILLMODE\n70\n0\n", "0\nTRACE\n" + corners, {outline}},
        {"wide polyline, fill mode off", "9\n$FILLMODE\n70\n0\n", wide, {band}},
        {"wide heavy polyline, fill mode off", "9\n$FILLMODE\n70\n0\n",
         "0\nPOLYLINE\n66\n1\n70\n0\n40\n4\n41\n4\n0\nVERTEX\n10\n10\n20\n20\n0\nVERTEX\n10\n50\n20\n20\n"
         "0\nSEQEND\n",
         {band}},
        {"solid, fill mode on", "9\n$FILLMODE\n70\n1\n", "0\nSOLID\n" + corners, {filled, outline}},
        {"wide polyline, fill mode on", "9\n$FILLMODE\n70\n1\n", wide, {bandFilled}},
        {"solid, no fill mode", "9\n$ACADVER\n1\nAC1015\n", "0\nSOLID\n" + corners, {filled, outline}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        TestFolder folder;
        Converted c = ConvertDxf(folder, "0\nSECTION\n2\nHEADER\n" + k.header + "0\nENDSEC\n" + EntitiesDxf(k.entity),
                                 atOne());
        ASSERT_FALSE(c.error) << c.error->message().toStdString();
        EXPECT_EQ(c.canvas.drawing(), k.drawn);
    }
}

// The picture of `entities` at multiplier 1 on the default canvas, read back from its BMP file.
BmpPicture pictureAtOne(const QByteArray &entities)
{
    TestFolder folder;
    ConversionState state;
    RasterCanvas canvas;
    HeadlessViewport viewport;
    PrepareNewDrawing(state, canvas, folder.write(QStringLiteral("d.dxf"), EntitiesDxf(entities)));
    RenderDrawing(state, atOne(), canvas, viewport);
    const QString bmp = folder.path(QStringLiteral("d.bmp"));
    SavePicture(canvas.image(), bmp);
    return ReadBmp(bmp);
}

// Drawing point (x, y) at multiplier 1 lies at pixel coordinates (x, 6605 / 15 - y).
QPointF inDrawing(int px, int py) { return {px + 0.5, 6605.0 / 15 - (py + 0.5)}; }

double toSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double t = std::clamp(QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

// Checks that the lit pixels are the filled `area` (drawing units at multiplier 1): every pixel whose centre
// lies inside it by more than a pixel is lit, and none lies a pixel or more outside it.
void expectFilled(const BmpPicture &pic, const QPolygonF &area)
{
    ASSERT_EQ(pic.width, 699);
    ASSERT_EQ(pic.height, 440);
    std::size_t lit = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const QPointF p = inDrawing(x, y);
            double edge = 1e9;
            for (qsizetype i = 0; i < area.size(); ++i)
                edge = std::min(edge, toSegment(p, area[i], area[(i + 1) % area.size()]));
            const bool inside = area.containsPoint(p, Qt::OddEvenFill);
            const bool on = pic.at(x, y) == White;
            lit += on;
            if (inside && edge > 1)
                EXPECT_TRUE(on) << "hole at " << x << ", " << y;
            if (!inside && edge >= 1)
                EXPECT_FALSE(on) << "stray pixel at " << x << ", " << y;
        }
    EXPECT_GT(lit, 0u);
}

TEST(FillPicture, SolidSquareIsExactlyItsPixels)
{
    // Corners on whole pixels: the fill and its outline light the block from (10, 10) to (30, 30) and nothing else.
    const BmpPicture pic = pictureAtOne("0\nSOLID\n10\n10\n20\n10\n11\n30\n21\n10\n12\n10\n22\n30\n13\n30\n23\n30\n");
    ASSERT_EQ(pic.width, 699);
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            EXPECT_EQ(pic.at(x, y) == White, x >= 10 && x <= 30 && y >= 410 && y <= 430) << x << ", " << y;
    EXPECT_EQ(pic.count(White), 21u * 21u);
}

TEST(FillPicture, EachFilledKindCoversItsArea)
{
    const struct
    {
        const char *name;
        QByteArray entity;
        QPolygonF area;
    } cases[] = {
        {"SolidTriangle", "0\nSOLID\n10\n10\n20\n10\n11\n70\n21\n10\n12\n40\n22\n50\n13\n40\n23\n50\n",
         QPolygonF({{10, 10}, {70, 10}, {40, 50}})},
        {"Trace", "0\nTRACE\n10\n20\n20\n15\n11\n120\n21\n35\n12\n20\n22\n25\n13\n120\n23\n45\n",
         QPolygonF({{20, 15}, {120, 35}, {120, 45}, {20, 25}})},
        {"ConstantWidth", "0\nLWPOLYLINE\n90\n2\n70\n0\n43\n6\n10\n20\n20\n100\n10\n200\n20\n100\n",
         QPolygonF({{20, 97}, {200, 97}, {200, 103}, {20, 103}})},
        {"TaperingWidth", "0\nLWPOLYLINE\n90\n2\n70\n0\n10\n20\n20\n200\n40\n0\n41\n20\n10\n220\n20\n200\n",
         QPolygonF({{20, 200}, {220, 190}, {220, 210}})},
        {"SolidWrittenAroundIsABowTie", "0\nSOLID\n10\n300\n20\n10\n11\n360\n21\n10\n12\n360\n22\n70\n13\n300\n23\n70\n",
         QPolygonF({{300, 10}, {360, 10}, {300, 70}, {360, 70}})},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        expectFilled(pictureAtOne(k.entity), k.area);
    }
}

TEST(FillPicture, WidePolylinesShowAllTheWayAlong)
{
    // A band tapering from nothing at (20, 200) to 20 units at (220, 200), and a wide segment followed by one
    // without width from (200, 100) up to (200, 150): no pixel along their centre lines is missing.
    const BmpPicture pic = pictureAtOne("0\nLWPOLYLINE\n90\n2\n70\n0\n10\n20\n20\n200\n40\n0\n41\n20\n10\n220\n20\n200\n"
                                        "0\nLWPOLYLINE\n90\n3\n70\n0\n10\n20\n20\n100\n40\n6\n41\n6\n"
                                        "10\n200\n20\n100\n40\n0\n41\n0\n10\n200\n20\n150\n");
    ASSERT_EQ(pic.height, 440);
    for (int x = 20; x <= 220; ++x)
        EXPECT_EQ(pic.at(x, 240), White) << "taper at " << x; // drawing y 200 is pixel row 240
    for (int y = 291; y <= 340; ++y)
        EXPECT_EQ(pic.at(200, y), White) << "thin segment at " << y; // drawing y 150 to 100
}
} // namespace
