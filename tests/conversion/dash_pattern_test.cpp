#include "dash_pattern.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {
// DASHED as a CAD program writes it, at 1 unit a pixel: a dash of 20, a gap of 10.
const std::vector<double> Dashed{20, -10};
// A centre line: a long dash, a gap, a short dash, a gap.
const std::vector<double> Center{30, -6, 6, -6};
// Dots only.
const std::vector<double> Dots{0, -5};

using Runs = std::vector<std::pair<double, double>>;

Runs runs(const std::vector<Dash> &dashes)
{
    Runs out;
    for (const Dash &d : dashes)
        out.emplace_back(d.start, d.end);
    return out;
}

struct Placement
{
    const char *name;
    std::vector<double> pattern;
    double length;
    DashAlignment alignment;
    double phase;
    bool dashed;
    Runs want;
};

class DashPlacement : public testing::TestWithParam<Placement>
{
};

TEST_P(DashPlacement, LaysTheDashesWhereTheAlignmentPutsThem)
{
    const Placement &p = GetParam();
    std::vector<Dash> dashes{{-1, -1}}; // cleared by the call
    const bool dashed = PlaceDashes(p.pattern, p.length, p.alignment, 0, p.length, dashes, p.phase);
    EXPECT_EQ(dashed, p.dashed);
    const Runs got = runs(dashes);
    ASSERT_EQ(got.size(), p.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, p.want[i].first, 1e-9) << "dash " << i;
        EXPECT_NEAR(got[i].second, p.want[i].second, 1e-9) << "dash " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DashPlacement,
    testing::Values(
        // 100 holds three whole patterns: end dashes of (100 - 90 + 20) / 2 = 15, the patterns centred.
        Placement{"ends", Dashed, 100, DashAlignment::Ends, 0, true, {{0, 15}, {25, 45}, {55, 75}, {85, 100}}},
        // Exactly one pattern: end dashes of half the first dash plus the rest, 10 + 0 each side... 30 = T:
        // E = (30 - 30 + 20) / 2 = 10.
        Placement{"endsOnePattern", Dashed, 30, DashAlignment::Ends, 0, true, {{0, 10}, {20, 30}}},
        Placement{"endsTooShort", Dashed, 29, DashAlignment::Ends, 0, false, {}},
        // A centre line: E = (80 - 48 + 30) / 2 = 31; the short dash and the gaps between the ends.
        Placement{"endsCenter", Center, 80, DashAlignment::Ends, 0, true, {{0, 31}, {37, 43}, {49, 80}}},
        // A pattern of dots: dots where the pattern's dots fall, the ends dots too.
        Placement{"endsDots", Dots, 12, DashAlignment::Ends, 0, true, {{0, 1}, {6, 6}, {11, 12}}},
        // A circle of 100: three patterns stretched by 100 / 90.
        Placement{"closed", Dashed, 100, DashAlignment::Closed, 0, true,
                  {{0, 200.0 / 9}, {300.0 / 9, 500.0 / 9}, {600.0 / 9, 800.0 / 9}}},
        Placement{"closedTooShort", Dashed, 25, DashAlignment::Closed, 0, false, {}},
        // Running on from the start, cut at the end; a piece shorter than a pattern still shows its part.
        Placement{"runOn", Dashed, 45, DashAlignment::RunOn, 0, true, {{0, 20}, {30, 45}}},
        Placement{"runOnShort", Dashed, 12, DashAlignment::RunOn, 0, true, {{0, 12}}},
        // Starting 25 into the pattern: 5 of gap left, then a whole dash, then the cut.
        Placement{"runOnPhase", Dashed, 40, DashAlignment::RunOn, 25, true, {{5, 25}, {35, 40}}},
        // A dot exactly on the end stays; a dash starting there does not.
        Placement{"runOnDotAtTheEnd", Dots, 10, DashAlignment::RunOn, 0, true, {{0, 0}, {5, 5}, {10, 10}}},
        Placement{"noLength", std::vector<double>{0, 0}, 100, DashAlignment::Ends, 0, false, {}},
        Placement{"onlyGaps", std::vector<double>{-3, -3}, 100, DashAlignment::Ends, 0, false, {}},
        Placement{"gapFirst", std::vector<double>{-10, 20}, 100, DashAlignment::Ends, 0, false, {}},
        Placement{"nanLength", Dashed, std::numeric_limits<double>::quiet_NaN(), DashAlignment::Ends, 0, false, {}},
        Placement{"infiniteElement", std::vector<double>{std::numeric_limits<double>::infinity(), -1}, 100,
                  DashAlignment::Ends, 0, false, {}}),
    [](const testing::TestParamInfo<Placement> &info) { return std::string(info.param.name); });

TEST(DashPlacement, MakesOnlyTheDashesThatReachTheStretchAsked)
{
    // A line a million patterns long, of which a stretch of 100 shows.
    std::vector<Dash> dashes;
    const double length = 30e6 + 5;
    ASSERT_TRUE(PlaceDashes(Dashed, length, DashAlignment::Ends, 15000, 15100, dashes));
    ASSERT_FALSE(dashes.empty());
    EXPECT_LE(dashes.size(), 6u);
    for (const Dash &d : dashes) {
        EXPECT_GE(d.end, 15000);
        EXPECT_LE(d.start, 15100);
    }
    // The whole: the same dashes where they overlap.
    std::vector<Dash> all;
    ASSERT_TRUE(PlaceDashes(Dashed, 1000, DashAlignment::Ends, 0, 1000, all));
    std::vector<Dash> part;
    ASSERT_TRUE(PlaceDashes(Dashed, 1000, DashAlignment::Ends, 400, 500, part));
    for (const Dash &d : part) {
        const bool found = std::any_of(all.begin(), all.end(), [&](const Dash &a) { return a.start == d.start && a.end == d.end; });
        EXPECT_TRUE(found) << d.start << " " << d.end;
    }
    // Nothing of the piece shows: dashed, no dashes.
    EXPECT_TRUE(PlaceDashes(Dashed, 1000, DashAlignment::Ends, 2000, 3000, part));
    EXPECT_TRUE(part.empty());
}

TEST(DashPlacement, DrawsContinuousWhereThePieceWouldTakeTooManyDashes)
{
    std::vector<Dash> dashes;
    EXPECT_FALSE(PlaceDashes(std::vector<double>{1e-6, -1e-6}, 1e6, DashAlignment::Ends, 0, 1e6, dashes));
    EXPECT_TRUE(dashes.empty());
}

TEST(DashPlacement, PhaseRunsOnAcrossPieces)
{
    EXPECT_DOUBLE_EQ(PhaseAfter(Dashed, 0, 45), 15);
    EXPECT_DOUBLE_EQ(PhaseAfter(Dashed, 25, 10), 5);
    EXPECT_DOUBLE_EQ(PhaseAfter(std::vector<double>{0, 0}, 3, 10), 0);
}
// Marks: where the elements that carry something end.
struct MarkCase
{
    const char *name;
    std::vector<double> pattern;
    std::vector<unsigned char> marked;
    double length;
    DashAlignment alignment;
    double phase;
    std::vector<std::pair<double, std::size_t>> want; // where, which element
};

class PatternMarks : public testing::TestWithParam<MarkCase>
{
};

TEST_P(PatternMarks, StandWhereTheirElementsEnd)
{
    const MarkCase &c = GetParam();
    std::vector<Dash> dashes, plain;
    std::vector<PatternMark> marks{{-1, 9, 0}}; // cleared by the call
    ASSERT_TRUE(PlaceDashes(c.pattern, c.length, c.alignment, 0, c.length, dashes, c.phase, c.marked, &marks));
    ASSERT_EQ(marks.size(), c.want.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_NEAR(marks[i].at, c.want[i].first, 1e-9) << "mark " << i;
        EXPECT_EQ(marks[i].element, c.want[i].second) << "mark " << i;
        if (i > 0)
            EXPECT_GT(marks[i].order, marks[i - 1].order) << "mark " << i;
    }
    // The dashes are those of the pattern without marks.
    ASSERT_TRUE(PlaceDashes(c.pattern, c.length, c.alignment, 0, c.length, plain, c.phase));
    EXPECT_EQ(runs(dashes), runs(plain));
}

const std::vector<double> GasLike{20, -10, -10};

INSTANTIATE_TEST_SUITE_P(
    Cases, PatternMarks,
    testing::Values(
        // 240 holds six patterns, end dashes of 10: each pattern starts at -10 + 40 j, its first gap ends 30 on.
        MarkCase{"ends", GasLike, {0, 1, 0}, 240, DashAlignment::Ends, 0,
                 {{20, 1}, {60, 1}, {100, 1}, {140, 1}, {180, 1}, {220, 1}}},
        // Two marked elements in one pattern, in order along the piece.
        MarkCase{"twoInAPattern", GasLike, {1, 1, 0}, 80, DashAlignment::Ends, 0, {{10, 0}, {20, 1}, {50, 0}, {60, 1}}},
        // Around a closed piece the patterns stretch: 100 holds two, each 50 long.
        MarkCase{"closed", GasLike, {0, 1, 0}, 100, DashAlignment::Closed, 0, {{37.5, 1}, {87.5, 1}}},
        // Running on from 25 into the pattern, inside the marked gap: its end is 5 on.
        MarkCase{"runOn", GasLike, {0, 1, 0}, 50, DashAlignment::RunOn, 25, {{5, 1}, {45, 1}}},
        // A mark on a piece's very end belongs to the piece that runs on from there.
        MarkCase{"runOnEndsOnAMark", GasLike, {0, 1, 0}, 30, DashAlignment::RunOn, 0, {}},
        MarkCase{"runOnStartsOnAMark", GasLike, {0, 1, 0}, 10, DashAlignment::RunOn, 30, {{0, 1}}},
        // A mark list that does not match the pattern marks nothing.
        MarkCase{"mismatched", GasLike, {1}, 240, DashAlignment::Ends, 0, {}}),
    [](const testing::TestParamInfo<MarkCase> &info) { return info.param.name; });

TEST(PatternMarks, StretchMakesOnlyTheMarksNearIt)
{
    // A piece a million patterns long of which 100 shows: a few marks, each near the stretch.
    std::vector<Dash> dashes;
    std::vector<PatternMark> marks;
    const std::vector<unsigned char> marked{0, 1, 0};
    ASSERT_TRUE(PlaceDashes(GasLike, 40e6, DashAlignment::Ends, 15000, 15100, dashes, 0, marked, &marks));
    ASSERT_FALSE(marks.empty());
    EXPECT_LE(marks.size(), 6u);
    for (const PatternMark &m : marks) {
        EXPECT_GE(m.at, 15000 - 80);
        EXPECT_LE(m.at, 15100 + 80);
    }
}
} // namespace
