// A large ENTITIES section is measured in two halves on two threads; these drawings, read with the
// threshold lowered so that they are split too, must come out exactly as when read whole.
#include "convert_helper.h"
#include "entity_halves.h"

#include <gtest/gtest.h>

namespace {

QByteArray line(int i)
{
    const QByteArray x = QByteArray::number(i % 97), y = QByteArray::number(i % 41);
    return "0\nLINE\n8\nL" + QByteArray::number(i % 3) + "\n10\n" + x + "\n20\n" + y + "\n11\n" + x + ".5\n21\n" +
           QByteArray::number(i % 41 + 7) + "\n";
}

QByteArray lines(int from, int to)
{
    QByteArray out;
    for (int i = from; i < to; ++i)
        out += line(i);
    return out;
}

QByteArray polyline(int vertices)
{
    QByteArray out = "0\nPOLYLINE\n66\n1\n10\n0\n20\n0\n30\n0\n";
    for (int i = 0; i < vertices; ++i)
        out += "0\nVERTEX\n10\n" + QByteArray::number(100 + i % 13) + "\n20\n" + QByteArray::number(i % 17) + "\n";
    return out + "0\nSEQEND\n";
}

QByteArray insertWithAttributes(int attributes)
{
    QByteArray out = "0\nINSERT\n2\nBOX\n10\n50\n20\n60\n66\n1\n";
    for (int i = 0; i < attributes; ++i)
        out += "0\nATTRIB\n10\n" + QByteArray::number(i % 30) + "\n20\n70\n40\n2\n1\nA" + QByteArray::number(i) +
               "\n2\nTAG\n";
    return out + "0\nSEQEND\n";
}

const QByteArray Blocks = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nBOX\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n5\n21\n5\n"
                          "0\nENDBLK\n0\nENDSEC\n";

QByteArray withEntities(const QByteArray &entities, const QByteArray &after = {})
{
    return Blocks + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n" + after + "0\nEOF\n";
}

// The threshold for one test, put back at its end.
class Threshold
{
public:
    explicit Threshold(qint64 bytes) : m_before(EntityHalvesThreshold()) { SetEntityHalvesThreshold(bytes); }
    ~Threshold() { SetEntityHalvesThreshold(m_before); }

private:
    qint64 m_before;
};

Converted convert(const TestFolder &folder, const QByteArray &dxf, bool inHalves)
{
    Threshold threshold(inHalves ? 0 : std::numeric_limits<qint64>::max());
    return ConvertDxf(folder, dxf);
}

struct Case
{
    const char *name;
    QByteArray dxf;
};

void PrintTo(const Case &c, std::ostream *out) { *out << c.name; }

class EntityHalves : public testing::TestWithParam<Case>
{
};

TEST_P(EntityHalves, MeasureAndDrawAsTheWholeDoes)
{
    TestFolder folder;
    const QByteArray &dxf = GetParam().dxf;
    const Converted whole = convert(folder, dxf, false);
    const Converted halves = convert(folder, dxf, true);
    ASSERT_EQ(whole.error.has_value(), halves.error.has_value());
    if (whole.error)
        EXPECT_EQ(halves.error->message().toStdString(), whole.error->message().toStdString());
    EXPECT_EQ(halves.state.Extent.minX, whole.state.Extent.minX);
    EXPECT_EQ(halves.state.Extent.minY, whole.state.Extent.minY);
    EXPECT_EQ(halves.state.Extent.maxX, whole.state.Extent.maxX);
    EXPECT_EQ(halves.state.Extent.maxY, whole.state.Extent.maxY);
    EXPECT_EQ(halves.state.MaxX, whole.state.MaxX);
    EXPECT_EQ(halves.state.MaxY, whole.state.MaxY);
    EXPECT_EQ(halves.state.SkippedKinds, whole.state.SkippedKinds);
    EXPECT_EQ(halves.state.Notes, whole.state.Notes);
    EXPECT_TRUE(halves.canvas.calls() == whole.canvas.calls());
}

QByteArray withCrLf(QByteArray text) { return text.replace("\n", "\r\n"); }

// An OBJECTS section that looks like entities: a second half begun there would measure them.
QByteArray objectsLikeEntities()
{
    QByteArray out = "0\nSECTION\n2\nOBJECTS\n";
    for (int i = 0; i < 300; ++i)
        out += "0\nLINE\n10\n5000\n20\n5000\n11\n6000\n21\n6000\n";
    return out + "0\nENDSEC\n";
}

// Unknown kinds and missing blocks on both sides of the middle.
QByteArray skippedAndNoted()
{
    QByteArray out;
    for (int i = 0; i < 200; ++i) {
        out += line(i);
        if (i % 50 == 0)
            out += "0\nWIDGET\n8\n0\n0\nINSERT\n2\nMISSING" + QByteArray::number(i / 100) + "\n10\n1\n20\n1\n";
    }
    return out;
}

QByteArray badCodeAt(int where)
{
    return lines(0, where) + "0\nLINE\n10\n1\nten\n0\n" + lines(where, 300);
}

QByteArray badCodesInBothHalves()
{
    return lines(0, 20) + "0\nCIRCLE\nfirst\n0\n" + lines(20, 280) + "0\nCIRCLE\nsecond\n0\n";
}

QByteArray endless(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "0\nXLINE\n10\n10\n20\n10\n30\n0\n11\n1\n21\n0.5\n31\n0\n"
               "0\nRAY\n10\n20\n20\n5\n30\n0\n11\n0\n21\n-1\n31\n0\n";
    return out;
}

QByteArray overflowInBlock()
{
    const QByteArray block = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nFAR\n10\n0\n20\n0\n"
                             "0\nLINE\n10\n0\n20\n0\n11\n1e300\n21\n0\n0\nENDBLK\n0\nENDSEC\n";
    return block + "0\nSECTION\n2\nENTITIES\n" + lines(0, 200) + "0\nINSERT\n2\nFAR\n10\n0\n20\n0\n" +
           "0\nENDSEC\n0\nEOF\n";
}

QByteArray cutShort() { return Blocks + "0\nSECTION\n2\nENTITIES\n" + lines(0, 300) + "0\nLINE\n10\n1\n"; }

INSTANTIATE_TEST_SUITE_P(
    Drawings, EntityHalves,
    testing::Values(Case{"lines", withEntities(lines(0, 300))}, Case{"crlf", withCrLf(withEntities(lines(0, 300)))},
                    Case{"polyline across the middle", withEntities(lines(0, 50) + polyline(600) + lines(50, 100))},
                    Case{"attributes across the middle",
                         withEntities(lines(0, 50) + insertWithAttributes(300) + lines(50, 100))},
                    Case{"section ends before the middle", withEntities(lines(0, 20), objectsLikeEntities())},
                    Case{"skipped kinds and notes", withEntities(skippedAndNoted())},
                    Case{"bad code in the second half", withEntities(badCodeAt(250))},
                    Case{"bad codes in both halves", withEntities(badCodesInBothHalves())},
                    Case{"file cut short in the second half", cutShort()},
                    Case{"endless lines", withEntities(lines(0, 150) + endless(2) + lines(150, 300))},
                    // Endless lines widen nothing: the second half measures nothing at all.
                    Case{"second half measures nothing", withEntities(lines(0, 20) + endless(100))},
                    // The error stands on a line of the block, which the second half reads through a reference.
                    Case{"error in a block reached from the second half", overflowInBlock()}),
    [](const testing::TestParamInfo<Case> &info) {
        QByteArray name = info.param.name;
        return name.replace(' ', '_').toStdString();
    });

TEST(EntityHalves, SplitsTheDrawingsAbove)
{
    // The comparisons above mean something only where a second half is found at all.
    TestFolder folder;
    const QByteArray dxf = withEntities(lines(0, 300));
    const QString path = folder.write(QStringLiteral("lines.dxf"), dxf);
    const qint64 half = FindEntityHalf(path, dxf.size() / 2);
    ASSERT_GT(half, dxf.size() / 2);
    EXPECT_EQ(dxf.mid(half, 5), "LINE\n");
    EXPECT_EQ(dxf.mid(half - 2, 2), "0\n");
}

TEST(EntityHalves, FindsAHalfOnlyAfterACodeZero)
{
    struct Row
    {
        const char *name;
        QByteArray text;  // what follows the byte searched from (which begins a line)
        qint64 expected;  // offset in `text` of the half, or -1
    };
    const QByteArray cut = "ut line\n"; // the line the search starts in is skipped
    const std::vector<Row> rows = {
        {"type after 0", cut + "0\nCIRCLE\n", qint64(cut.size()) + 2},
        {"blanks and CR around", cut + "  0\r\n  ARC  \r\n", qint64(cut.size()) + 5},
        {"value 0 then a code", cut + "70\n0\n10\n0\n0\nLINE\n", qint64(cut.size()) + 12},
        {"an attribute belongs to its insert", cut + "0\nATTRIB\n0\nSEQEND\n0\nTEXT\n", qint64(cut.size()) + 20},
        {"vertices and unknown kinds are passed", cut + "0\nVERTEX\n0\nWIDGET\n0\nPOINT\n", qint64(cut.size()) + 20},
        {"none", cut + "0\nENDSEC\n0\nEOF\n", -1},
    };
    TestFolder folder;
    for (const Row &row : rows) {
        const QByteArray text = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nc" + row.text;
        const qint64 from = text.indexOf("ut line");
        const qint64 half = FindEntityHalf(folder.write(QStringLiteral("find.dxf"), text), from);
        EXPECT_EQ(half, row.expected < 0 ? -1 : from + row.expected) << row.name;
    }
}

TEST(EntityHalves, PictureOfALargeDrawingIsTheSame)
{
    // The whole chain on the raster canvas, with the default threshold: a drawing above it.
    TestFolder folder;
    QByteArray entities;
    for (int i = 0; entities.size() < EntityHalvesThreshold() + (1 << 20); ++i)
        entities += line(i);
    const QByteArray dxf = withEntities(entities);
    const BmpPicture halves = ConvertToBmp(folder, dxf, {});
    BmpPicture whole;
    {
        Threshold threshold(std::numeric_limits<qint64>::max());
        whole = ConvertToBmp(folder, dxf, {});
    }
    ASSERT_GT(halves.width, 0);
    EXPECT_EQ(halves.width, whole.width);
    EXPECT_EQ(halves.height, whole.height);
    EXPECT_TRUE(halves.pixels == whole.pixels);
    EXPECT_GT(halves.count(0xFFFFFF), 1000u);
}

} // namespace
