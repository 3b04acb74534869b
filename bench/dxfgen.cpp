// vantorel-dxfgen: writes a large deterministic ASCII DXF drawing for the benchmark.
//
// The file looks like what CAD programs write for R2000 (group codes right-aligned
// in three columns, handles, owners, layers, subclass markers, full-precision
// reals), so that the converter reads it the way it reads real drawings. All
// geometry stays inside 0..2000 x 0..1200 drawing units: at multiplier 4 the
// picture is about 8000 x 4800 pixels, whatever the entity count.
//
// With --dashed every entity is drawn in the DASHED linetype of an LTYPE table (a dash of 12.7 and a gap
// of 6.35, as in metric drawings); with --lineweight N every entity carries a line weight of N hundredths
// of a millimetre and the header shows line weights. Either leaves the geometry as it was.
//
// With --splines and --hatches it also writes SPLINE entities (cubics of a few
// control points, some rational, some made from fit points) and pattern HATCH
// entities (a rectangle with a round and a bulged island under one or two
// families of lines), inside the same box.
//
// The random numbers come from our own generator and doubles are formed only
// with IEEE arithmetic and printed with std::to_chars (shortest round trip), so
// the same arguments give the same bytes on every platform and library.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr double ExtentX = 2000.0; // drawing units
constexpr double ExtentY = 1200.0; // drawing units
constexpr double TwoPi = 6.283185307179586;
constexpr std::uint64_t FirstHandle = 0x100;

// xoshiro256** seeded through splitmix64: a fixed algorithm, unlike std::
// distributions, whose output differs between standard libraries.
class Random {
public:
    explicit Random(std::uint64_t seed)
    {
        for (auto &word : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    // The next 64 random bits.
    std::uint64_t next()
    {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

    // A double in [lo, hi).
    double uniform(double lo, double hi)
    {
        const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;
        return lo + (hi - lo) * unit;
    }

    // An integer in [0, n); the modulo bias is irrelevant at these sizes.
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }

    // True with the given chance in per cent.
    bool percent(unsigned chance) { return below(100) < chance; }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t state_[4];
};

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// Buffers the group code / value lines and writes them in large blocks.
class DxfWriter {
public:
    explicit DxfWriter(std::FILE *file) : file_(file) { buffer_.reserve(BlockSize + 4096); }

    // Writes a group code right-aligned in three columns, as CAD programs do.
    void code(int groupCode)
    {
        char text[16];
        const auto end = std::to_chars(text, text + sizeof text, groupCode).ptr;
        const auto length = static_cast<std::size_t>(end - text);
        if (length < 3)
            buffer_.append(3 - length, ' ');
        line(std::string_view(text, length));
    }

    // Writes a group code and its text value.
    void text(int groupCode, std::string_view value)
    {
        code(groupCode);
        line(value);
    }

    // Writes a real as the shortest text that reads back to the same double,
    // always with a decimal point ("0.0", "1200.0").
    void real(int groupCode, double value)
    {
        code(groupCode);
        char text[64];
        const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
        std::string_view digits(text, static_cast<std::size_t>(end - text));
        buffer_.append(digits);
        if (digits.find('.') == std::string_view::npos)
            buffer_.append(".0");
        buffer_.push_back('\n');
        flushIfFull();
    }

    // Writes a 16- or 32-bit integer right-aligned in the given width (6 for
    // flags and colours, 9 for counts), as CAD programs do.
    void integer(int groupCode, long long value, std::size_t width)
    {
        code(groupCode);
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        const auto length = static_cast<std::size_t>(end - text);
        if (length < width)
            buffer_.append(width - length, ' ');
        line(std::string_view(text, length));
    }

    // Writes a handle in upper-case hexadecimal.
    void handle(int groupCode, std::uint64_t value)
    {
        code(groupCode);
        char text[32];
        auto end = std::to_chars(text, text + sizeof text, value, 16).ptr;
        for (char *c = text; c != end; ++c)
            if (*c >= 'a' && *c <= 'f')
                *c = static_cast<char>(*c - 'a' + 'A');
        line(std::string_view(text, static_cast<std::size_t>(end - text)));
    }

    // Writes x, y and z under xCode, xCode + 10 and xCode + 20 (10/20/30, 11/21/31, 210/220/230).
    void point3(int xCode, double x, double y, double z)
    {
        real(xCode, x);
        real(xCode + 10, y);
        real(xCode + 20, z);
    }

    // Writes what is still buffered; false when the file could not be written.
    bool finish()
    {
        writeBlock();
        return ok_;
    }

private:
    static constexpr std::size_t BlockSize = 1 << 20;

    void line(std::string_view value)
    {
        buffer_.append(value);
        buffer_.push_back('\n');
        flushIfFull();
    }

    void flushIfFull()
    {
        if (buffer_.size() >= BlockSize)
            writeBlock();
    }

    void writeBlock()
    {
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            ok_ = false;
        buffer_.clear();
    }

    std::FILE *file_;
    std::string buffer_;
    bool ok_ = true;
};

// Which entities a drawing holds: the usual mix, or only one kind, so that
// the cost of a kind can be set against the cost of lines.
enum class Mix { Mixed, Lines, Text };

// How every entity's lines are drawn: its linetype and its line weight.
struct LineStyle {
    bool dashed = false;  // every entity DASHED, not 3 per cent of them by an unknown name
    int lineWeight = -1;  // hundredths of a millimetre; below 0 none is written
};

// Writes the drawing's entities, each with the header that every entity carries.
class DrawingGenerator {
public:
    DrawingGenerator(DxfWriter &out, std::uint64_t seed, Mix mix, LineStyle style)
        : out_(out), random_(seed), mix_(mix), style_(style)
    {
    }

    // Writes the HEADER section (and for texts the STYLE table) and opens ENTITIES.
    void writeHeader(long long entities, bool layout = false)
    {
        out_.text(0, "SECTION");
        out_.text(2, "HEADER");
        out_.text(9, "$ACADVER");
        out_.text(1, "AC1015");
        out_.text(9, "$INSBASE");
        out_.point3(10, 0.0, 0.0, 0.0);
        out_.text(9, "$EXTMIN");
        out_.point3(10, 0.0, 0.0, 0.0);
        out_.text(9, "$EXTMAX");
        out_.point3(10, ExtentX, ExtentY, 0.0);
        out_.text(9, "$HANDSEED");
        out_.handle(5, FirstHandle + static_cast<std::uint64_t>(entities));
        if (style_.lineWeight >= 0) {
            out_.text(9, "$LWDISPLAY");
            out_.integer(290, 1, 6);
        }
        out_.text(0, "ENDSEC");
        if (mix_ == Mix::Text || style_.dashed)
            writeTables();
        if (layout)
            writeBlockRecords();
        out_.text(0, "SECTION");
        out_.text(2, "ENTITIES");
    }

    // Closes ENTITIES and ends the file.
    void writeFooter()
    {
        out_.text(0, "ENDSEC");
        out_.text(0, "EOF");
    }

    // The block records a layout names its sheet by.
    void writeBlockRecords()
    {
        out_.text(0, "SECTION");
        out_.text(2, "TABLES");
        out_.text(0, "TABLE");
        out_.text(2, "BLOCK_RECORD");
        out_.text(0, "BLOCK_RECORD");
        out_.text(5, "1F");
        out_.text(2, "*Model_Space");
        out_.text(0, "BLOCK_RECORD");
        out_.text(5, "1E");
        out_.text(2, "*Paper_Space");
        out_.text(0, "ENDTAB");
        out_.text(0, "ENDSEC");
    }

    // The sheet "Sheet" of an A3 paper (420 x 297 mm, landscape) with four viewports in a grid, each onto a
    // quarter of the drawing: written at the end of ENTITIES (paper space, code 67 = 1).
    void writeSheetViewports()
    {
        constexpr double Width = 200, Height = 140; // millimetres
        const double centres[4][2] = {{105, 74}, {315, 74}, {105, 222}, {315, 222}};
        for (int i = 0; i < 4; ++i) {
            out_.text(0, "VIEWPORT");
            out_.handle(5, handle_++);
            out_.text(330, "1E");
            out_.text(100, "AcDbEntity");
            out_.integer(67, 1, 6);
            out_.text(8, "0");
            out_.text(100, "AcDbViewport");
            out_.point3(10, centres[i][0], centres[i][1], 0.0);
            out_.real(40, Width);
            out_.real(41, Height);
            out_.integer(68, i + 1, 6);
            out_.integer(69, i + 2, 6);
            out_.real(12, ExtentX / 4 + (i % 2) * ExtentX / 2);
            out_.real(22, ExtentY / 4 + (i / 2) * ExtentY / 2);
            out_.point3(16, 0.0, 0.0, 1.0);
            out_.real(45, ExtentY / 2);
        }
    }

    // The OBJECTS section with the sheet's LAYOUT: A3 in millimetres, no margins.
    void writeSheetLayout()
    {
        out_.text(0, "SECTION");
        out_.text(2, "OBJECTS");
        out_.text(0, "LAYOUT");
        out_.handle(5, handle_++);
        out_.text(100, "AcDbPlotSettings");
        out_.text(1, "");
        for (int code = 40; code <= 43; ++code)
            out_.real(code, 0.0);
        out_.real(44, 420.0);
        out_.real(45, 297.0);
        out_.integer(72, 1, 6);
        out_.integer(73, 0, 6);
        out_.text(100, "AcDbLayout");
        out_.text(1, "Sheet");
        out_.integer(71, 1, 6);
        out_.text(330, "1E");
        out_.text(0, "ENDSEC");
    }

    // Writes one entity of a kind drawn by weight: lines dominate, as in real
    // drawings, and the mix averages about 170 bytes an entity.
    void writeEntity()
    {
        if (mix_ != Mix::Mixed) {
            mix_ == Mix::Lines ? writeLine() : writeText();
            return;
        }
        const unsigned pick = random_.below(100);
        if (pick < 46)
            writeLine();
        else if (pick < 58)
            writeLwPolyline();
        else if (pick < 72)
            writeArc();
        else if (pick < 88)
            writeCircle();
        else if (pick < 96)
            writePoint();
        else
            writeEllipse();
    }

    // A cubic SPLINE some tens of units across: control points with clamped knots, a fifth of them rational,
    // or, for a fifth, only fit points, half of those with end tangents.
    void writeSpline()
    {
        beginEntity("SPLINE", "AcDbSpline");
        const double x = random_.uniform(50.0, ExtentX - 100.0), y = random_.uniform(50.0, ExtentY - 50.0);
        const unsigned kind = random_.below(10);
        const unsigned points = 4 + random_.below(9);
        const bool rational = kind >= 6 && kind < 8, fitted = kind >= 8;
        out_.point3(210, 0.0, 0.0, 1.0);
        out_.integer(70, 8 + (rational ? 4 : 0), 6);
        out_.integer(71, 3, 6);
        out_.integer(72, fitted ? 0 : points + 4, 6);
        out_.integer(73, fitted ? 0 : points, 6);
        out_.integer(74, fitted ? points : 0, 6);
        out_.real(42, 0.0000001);
        out_.real(43, 0.0000001);
        if (fitted) {
            out_.real(44, 0.0000000001);
            if (kind == 9) {
                out_.point3(12, 0.7071067811865476, 0.7071067811865476, 0.0);
                out_.point3(13, 0.7071067811865476, -0.7071067811865476, 0.0);
            }
        } else {
            for (unsigned i = 0; i < points + 4; ++i)
                out_.real(40, i < 4 ? 0.0 : (i >= points ? double(points - 3) : double(i - 3)));
        }
        double along = x;
        for (unsigned i = 0; i < points; ++i) {
            along += random_.uniform(2.0, 8.0);
            if (rational)
                out_.real(41, random_.uniform(0.5, 2.0));
            out_.point3(fitted ? 11 : 10, along, y + random_.uniform(-20.0, 20.0), 0.0);
        }
    }

    // A HATCH of a rectangle, 20 to 100 by 20 to 80 units, with a round island of two arc edges and a bulged
    // island, under a 45-degree family of lines 0.8 to 3 units apart: a third of them dashed, half crossed
    // by a second family.
    void writeHatch()
    {
        beginEntity("HATCH", "AcDbHatch");
        const double w = random_.uniform(20.0, 100.0), h = random_.uniform(20.0, 80.0);
        const double x = random_.uniform(0.0, ExtentX - w), y = random_.uniform(0.0, ExtentY - h);
        out_.point3(10, 0.0, 0.0, 0.0);
        out_.point3(210, 0.0, 0.0, 1.0);
        out_.text(2, "USER");
        out_.integer(70, 0, 6);
        out_.integer(71, 0, 6);
        out_.integer(91, 3, 9);

        out_.integer(92, 7, 9); // external, a polyline, derived
        out_.integer(72, 0, 6);
        out_.integer(73, 1, 6);
        out_.integer(93, 4, 9);
        const double corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        for (const auto &corner : corners) {
            out_.real(10, corner[0]);
            out_.real(20, corner[1]);
        }
        out_.integer(97, 0, 9);

        out_.integer(92, 16, 9); // outermost, of edges
        out_.integer(93, 2, 9);
        const double r = (w < h ? w : h) / 6;
        for (int half = 0; half < 2; ++half) {
            out_.integer(72, 2, 6);
            out_.real(10, x + w / 4);
            out_.real(20, y + h / 2);
            out_.real(40, r);
            out_.real(50, half * 180.0);
            out_.real(51, half * 180.0 + 180.0);
            out_.integer(73, 1, 6);
        }
        out_.integer(97, 0, 9);

        out_.integer(92, 18, 9); // outermost, a polyline with bulges
        out_.integer(72, 1, 6);
        out_.integer(73, 1, 6);
        out_.integer(93, 3, 9);
        const double bulged[3][3] = {{0.6, 0.3, 0.5}, {0.9, 0.3, 0.0}, {0.9, 0.7, -0.3}};
        for (const auto &v : bulged) {
            out_.real(10, x + w * v[0]);
            out_.real(20, y + h * v[1]);
            out_.real(42, v[2]);
        }
        out_.integer(97, 0, 9);

        const unsigned kind = random_.below(6);
        const double spacing = random_.uniform(0.8, 3.0);
        const bool crossed = kind >= 3;
        out_.integer(75, 0, 6);
        out_.integer(76, 0, 6);
        out_.real(52, 45.0);
        out_.real(41, 1.0);
        out_.integer(77, crossed ? 1 : 0, 6);
        out_.integer(78, crossed ? 2 : 1, 6);
        writePatternLine(45.0, spacing, kind < 2);
        if (crossed)
            writePatternLine(135.0, spacing, false);
        out_.integer(98, 0, 9);
    }

private:
    void beginEntity(std::string_view type, std::string_view subclass)
    {
        static constexpr std::string_view Layers[] = {"0", "WALLS", "DOORS", "FURNITURE", "A-ANNO-DIMS",
                                                      "E-LITE", "M-HVAC", "DEFPOINTS"};
        out_.text(0, type);
        out_.handle(5, handle_++);
        out_.text(330, "1F");
        out_.text(100, "AcDbEntity");
        out_.text(8, Layers[random_.below(std::size(Layers))]);
        if (random_.percent(8))
            out_.integer(62, 1 + random_.below(255), 6);
        if (random_.percent(3) || style_.dashed)
            out_.text(6, "DASHED");
        if (style_.lineWeight >= 0)
            out_.integer(370, style_.lineWeight, 6);
        out_.text(100, subclass);
    }

    // A coordinate in [lo, hi], snapped to half units now and then as drawn with a grid.
    double coordinate(double lo, double hi)
    {
        const double value = random_.uniform(lo, hi);
        if (!random_.percent(30))
            return value;
        const double snapped = std::round(value * 2.0) / 2.0;
        return snapped >= lo && snapped <= hi ? snapped : value;
    }

    double elevation() { return random_.percent(3) ? std::round(random_.uniform(0.0, 40.0)) : 0.0; }

    void maybeExtrusion()
    {
        if (random_.percent(5))
            out_.point3(210, 0.0, 0.0, 1.0);
    }

    void writePoint()
    {
        beginEntity("POINT", "AcDbPoint");
        out_.point3(10, coordinate(0.0, ExtentX), coordinate(0.0, ExtentY), elevation());
        maybeExtrusion();
    }

    void writeLine()
    {
        beginEntity("LINE", "AcDbLine");
        if (random_.percent(2))
            out_.real(39, 1.0);
        const double x = coordinate(0.0, ExtentX);
        const double y = coordinate(0.0, ExtentY);
        const double z = elevation();
        out_.point3(10, x, y, z);
        out_.point3(11, clamp(x + coordinate(-60.0, 60.0), ExtentX), clamp(y + coordinate(-60.0, 60.0), ExtentY), z);
        maybeExtrusion();
    }

    // Vertices wander within 80 units of a centre kept 150 units inside the box;
    // bulges stay below 0.6, so no arc, the closing one included, leaves the box.
    void writeLwPolyline()
    {
        beginEntity("LWPOLYLINE", "AcDbPolyline");
        const unsigned vertices = 2 + random_.below(4);
        const bool closed = random_.percent(50);
        out_.integer(90, vertices, 9);
        out_.integer(70, closed ? 1 : 0, 6);
        out_.real(43, random_.percent(10) ? 0.5 : 0.0);
        if (random_.percent(3))
            out_.real(38, elevation());
        const double cx = random_.uniform(150.0, ExtentX - 150.0);
        const double cy = random_.uniform(150.0, ExtentY - 150.0);
        for (unsigned i = 0; i < vertices; ++i) {
            out_.real(10, coordinate(cx - 80.0, cx + 80.0));
            out_.real(20, coordinate(cy - 80.0, cy + 80.0));
            if (random_.percent(20))
                out_.real(42, random_.uniform(-0.6, 0.6));
        }
        maybeExtrusion();
    }

    void writeCircleBody(double maxRadius)
    {
        const double r = random_.uniform(0.5, maxRadius);
        out_.point3(10, coordinate(r, ExtentX - r), coordinate(r, ExtentY - r), elevation());
        out_.real(40, r);
        maybeExtrusion();
    }

    void writeCircle()
    {
        beginEntity("CIRCLE", "AcDbCircle");
        writeCircleBody(40.0);
    }

    void writeArc()
    {
        beginEntity("ARC", "AcDbCircle");
        writeCircleBody(60.0);
        out_.text(100, "AcDbArc");
        out_.real(50, random_.uniform(0.0, 360.0));
        out_.real(51, random_.uniform(0.0, 360.0));
    }

    // The major axis is at most 40 units on a side, so the centre plus the
    // major radius (what the converter measures) stays inside the box.
    void writeEllipse()
    {
        beginEntity("ELLIPSE", "AcDbEllipse");
        constexpr double Axis = 40.0;
        constexpr double Reach = Axis * 1.415;
        out_.point3(10, coordinate(Reach, ExtentX - Reach), coordinate(Reach, ExtentY - Reach), 0.0);
        out_.point3(11, random_.uniform(-Axis, Axis), random_.uniform(-Axis, Axis), 0.0);
        out_.point3(210, 0.0, 0.0, 1.0);
        out_.real(40, random_.uniform(0.1, 1.0));
        const bool partial = random_.percent(30);
        out_.real(41, partial ? random_.uniform(0.0, TwoPi) : 0.0);
        out_.real(42, partial ? random_.uniform(0.0, TwoPi) : TwoPi);
    }

    // One family of pattern lines through the origin, `spacing` apart; dashes of 3 with gaps of 1 when `dashed`.
    void writePatternLine(double angle, double spacing, bool dashed)
    {
        const double radians = angle * (TwoPi / 360.0);
        out_.real(53, angle);
        out_.real(43, 0.0);
        out_.real(44, 0.0);
        out_.real(45, -std::sin(radians) * spacing);
        out_.real(46, std::cos(radians) * spacing);
        out_.integer(79, dashed ? 2 : 0, 6);
        if (dashed) {
            out_.real(49, 3.0);
            out_.real(49, -1.0);
        }
    }

    // The tables the entities name: DASHED in LTYPE, and two text styles, as drawings have them: the shape
    // font and a TrueType font.
    void writeTables()
    {
        out_.text(0, "SECTION");
        out_.text(2, "TABLES");
        if (style_.dashed) {
            out_.text(0, "TABLE");
            out_.text(2, "LTYPE");
            out_.integer(70, 1, 6);
            out_.text(0, "LTYPE");
            out_.handle(5, handle_++);
            out_.text(100, "AcDbSymbolTableRecord");
            out_.text(100, "AcDbLinetypeTableRecord");
            out_.text(2, "DASHED");
            out_.integer(70, 0, 6);
            out_.text(3, "Dashed __ __ __ __");
            out_.integer(72, 65, 6);
            out_.integer(73, 2, 6);
            out_.real(40, 19.05);
            out_.real(49, 12.7);
            out_.integer(74, 0, 6);
            out_.real(49, -6.35);
            out_.integer(74, 0, 6);
            out_.text(0, "ENDTAB");
        }
        if (mix_ != Mix::Text) {
            out_.text(0, "ENDSEC");
            return;
        }
        out_.text(0, "TABLE");
        out_.text(2, "STYLE");
        out_.integer(70, 2, 6);
        const std::string_view styles[][2] = {{"Standard", "txt"}, {"Notes", "arial.ttf"}};
        for (const auto &[name, font] : styles) {
            out_.text(0, "STYLE");
            out_.handle(5, handle_++);
            out_.text(100, "AcDbSymbolTableRecord");
            out_.text(100, "AcDbTextStyleTableRecord");
            out_.text(2, name);
            out_.integer(70, 0, 6);
            out_.real(40, 0.0);
            out_.real(41, 1.0);
            out_.real(50, 0.0);
            out_.integer(71, 0, 6);
            out_.real(42, 2.5);
            out_.text(3, font);
            out_.text(4, "");
        }
        out_.text(0, "ENDTAB");
        out_.text(0, "ENDSEC");
    }

    // A label such as drawings are full of: room names, marks, sizes, notes. A fifth are in the
    // TrueType style; half are turned; a third are centred or right-aligned on their second point.
    void writeText()
    {
        static constexpr std::string_view Words[] = {"ROOM", "DOOR", "D-", "W-", "%%c", "NOTE:", "SEE DETAIL",
                                                     "TYP.", "EQ.", "CL", "R", "A5", "1/4\"", "2'-6\""};
        beginEntity("TEXT", "AcDbText");
        // Kept 100 units inside the box, which nearly all labels, turned or not, stay within.
        const double x = coordinate(100.0, ExtentX - 100.0);
        const double y = coordinate(100.0, ExtentY - 100.0);
        out_.point3(10, x, y, 0.0);
        out_.real(40, random_.percent(70) ? 2.5 : random_.uniform(1.0, 5.0));
        std::string label(Words[random_.below(std::size(Words))]);
        for (unsigned words = random_.below(3); words > 0; --words) {
            label += ' ';
            label += Words[random_.below(std::size(Words))];
        }
        char number[16];
        const auto end = std::to_chars(number, number + sizeof number, random_.below(1000)).ptr;
        label.append(number, end);
        out_.text(1, label);
        if (random_.percent(50))
            out_.real(50, random_.percent(60) ? 90.0 : random_.uniform(0.0, 360.0));
        if (random_.percent(20))
            out_.text(7, "Notes");
        const unsigned horizontal = random_.percent(66) ? 0 : 1 + random_.below(2);
        if (horizontal != 0) {
            out_.integer(72, horizontal, 6);
            out_.point3(11, x, y, 0.0);
        }
        out_.text(100, "AcDbText");
        if (random_.percent(10))
            out_.integer(73, 2, 6);
    }

    static double clamp(double value, double limit) { return value < 0.0 ? 0.0 : (value > limit ? limit : value); }

    DxfWriter &out_;
    Random random_;
    Mix mix_;
    LineStyle style_;
    std::uint64_t handle_ = FirstHandle;
};

int usage(int status)
{
    std::fputs("usage: vantorel-dxfgen [--entities N] [--splines N] [--hatches N] [--seed S] [--only lines|text]\n"
               "                       [--dashed] [--lineweight N] [--layout] OUTPUT.dxf\n"
               "Writes a deterministic DXF drawing of N entities (default 1000000) for the benchmark,\n"
               "then the splines and pattern hatches asked for (default none); --only writes just LINE\n"
               "or just TEXT entities instead of the usual mix. --dashed draws every entity DASHED;\n"
               "--lineweight gives every entity a line weight of N hundredths of a millimetre. --layout\n"
               "adds the paper-space layout \"Sheet\" (A3, millimetres) with four viewports, each onto a\n"
               "quarter of the drawing.\n",
               status == 0 ? stdout : stderr);
    return status;
}

// Reads a whole non-negative decimal number; false on anything else.
bool parseCount(const char *text, unsigned long long &value)
{
    const char *end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end && ptr != text;
}

} // namespace

int main(int argc, char **argv)
{
    unsigned long long entities = 1000000;
    unsigned long long splines = 0, hatches = 0;
    unsigned long long seed = 1;
    const char *output = nullptr;
    Mix mix = Mix::Mixed;
    LineStyle style;
    bool layout = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return usage(0);
        if (arg == "--dashed") {
            style.dashed = true;
            continue;
        }
        if (arg == "--lineweight" && i + 1 < argc) {
            unsigned long long weight = 0;
            if (!parseCount(argv[++i], weight) || weight > 211) {
                std::fprintf(stderr, "vantorel-dxfgen: --lineweight needs a whole number up to 211, not '%s'\n", argv[i]);
                return 2;
            }
            style.lineWeight = static_cast<int>(weight);
            continue;
        }
        if (arg == "--layout") {
            layout = true;
            continue;
        }
        if (arg == "--only" && i + 1 < argc) {
            const std::string_view kind = argv[++i];
            if (kind != "lines" && kind != "text")
                return usage(2);
            mix = kind == "lines" ? Mix::Lines : Mix::Text;
            continue;
        }
        if ((arg == "--entities" || arg == "--splines" || arg == "--hatches" || arg == "--seed") && i + 1 < argc) {
            unsigned long long &count = arg == "--entities" ? entities
                                        : arg == "--splines" ? splines
                                        : arg == "--hatches" ? hatches
                                                             : seed;
            if (!parseCount(argv[++i], count)) {
                std::fprintf(stderr, "vantorel-dxfgen: %s needs a whole number, not '%s'\n", argv[i - 1], argv[i]);
                return 2;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(2);
        } else if (output == nullptr) {
            output = argv[i];
        } else {
            return usage(2);
        }
    }
    if (output == nullptr)
        return usage(2);

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(output, "wb"));
    if (!file) {
        std::fprintf(stderr, "vantorel-dxfgen: %s: %s\n", output, std::strerror(errno));
        return 1;
    }
    DxfWriter out(file.get());
    DrawingGenerator drawing(out, seed, mix, style);
    drawing.writeHeader(static_cast<long long>(entities + splines + hatches), layout);
    for (unsigned long long i = 0; i < entities; ++i)
        drawing.writeEntity();
    for (unsigned long long i = 0; i < splines; ++i)
        drawing.writeSpline();
    for (unsigned long long i = 0; i < hatches; ++i)
        drawing.writeHatch();
    if (layout) {
        drawing.writeSheetViewports();
        out.text(0, "ENDSEC");
        drawing.writeSheetLayout();
        out.text(0, "EOF");
    } else {
        drawing.writeFooter();
    }
    const bool written = out.finish();
    if (!written || std::fclose(file.release()) != 0) {
        std::fprintf(stderr, "vantorel-dxfgen: %s: could not write the file\n", output);
        return 1;
    }
    return 0;
}
