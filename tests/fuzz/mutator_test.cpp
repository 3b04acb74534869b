#include "pair_mutation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {
// Small texts with the line ends and odd endings that the seeds and the mutations meet.
const std::vector<std::string> &texts()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> t = {
            "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n0\nCIRCLE\n40\n2\n0\nENDSEC\n0\nEOF\n",
            "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nPOINT\r\n10\r\n5\r\n0\r\nENDSEC\r\n",
            "0\r\r\nLINE\r\r\n11\r\r\n3\r\r\n",
            "0\nLINE\n8\n0\n10\n1",    // no LF at the end
            "0\nLINE\n8\n0\nEOF",      // a line left over
            "0\nLINE\n\n\n1\n\n",      // empty lines
            "10\n1\n20\n2\n30\n3\n", // no code 0 at all
        };
        // And every seed, without its settings byte.
        for (const auto &entry : std::filesystem::directory_iterator(VANTOREL_FUZZ_SEEDS)) {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            t.push_back(bytes.str().substr(1));
        }
        return t;
    }();
    return all;
}

std::vector<std::string> sorted(std::vector<std::string> pairs)
{
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// What `after` holds beyond `before`, repeats counted (both sorted).
std::vector<std::string> added(const std::vector<std::string> &after, const std::vector<std::string> &before)
{
    std::vector<std::string> extra;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(extra));
    return extra;
}

// A pair's lines without their line ends, so that a pair that got its missing LF compares equal.
std::string bare(std::string pair)
{
    std::erase(pair, '\n');
    std::erase(pair, '\r');
    return pair;
}
} // namespace

TEST(PairMutation, SplitsIntoTwoLinesEachAndJoinsBackLosslessly)
{
    for (const std::string &text : texts()) {
        const DxfPairs pairs = SplitPairs(text);
        EXPECT_EQ(JoinPairs(pairs), text);
        for (const std::string &pair : pairs.pairs) {
            const auto lfs = std::count(pair.begin(), pair.end(), '\n');
            EXPECT_TRUE(lfs == 2 || (lfs == 1 && &pair == &pairs.pairs.back() && pairs.rest.empty())) << pair;
        }
    }
    const DxfPairs crlf = SplitPairs("0\r\nSECTION\r\n2\nENTITIES\nEOF");
    EXPECT_EQ(crlf.pairs, (std::vector<std::string>{"0\r\nSECTION\r\n", "2\nENTITIES\n"}));
    EXPECT_EQ(crlf.rest, "EOF");
    EXPECT_EQ(PairCode(crlf.pairs[0]), "0");
    EXPECT_EQ(PairCode("  330 \r\n1F\r\n"), "330");
    EXPECT_TRUE(SplitPairs("").pairs.empty());
}

TEST(PairMutation, EachEditKeepsThePairsAndDoesWhatItSays)
{
    for (const std::string &text : texts()) {
        const DxfPairs original = SplitPairs(text);
        std::vector<std::string> bareOriginal;
        for (const std::string &pair : original.pairs)
            bareOriginal.push_back(bare(pair));
        std::sort(bareOriginal.begin(), bareOriginal.end());
        for (int e = 0; e < PairEditCount; ++e) {
            const PairEdit edit = PairEdit(e);
            for (unsigned seed = 0; seed < 40; ++seed) {
                DxfPairs edited = original;
                std::minstd_rand random(seed);
                if (!EditPairs(edited, edit, random)) {
                    EXPECT_LT(original.pairs.size(), 2u);
                    continue;
                }
                // Cut again, the text gives the same pairs: no pair ran into the next.
                const DxfPairs again = SplitPairs(JoinPairs(edited));
                ASSERT_EQ(again.pairs, edited.pairs) << "edit " << e << " seed " << seed << "\n" << text;
                EXPECT_EQ(again.rest, original.rest);

                std::vector<std::string> bareEdited;
                for (const std::string &pair : edited.pairs)
                    bareEdited.push_back(bare(pair));
                std::sort(bareEdited.begin(), bareEdited.end());
                const std::size_t n = original.pairs.size();
                switch (edit) {
                case PairEdit::Swap: EXPECT_EQ(bareEdited, bareOriginal); break;
                case PairEdit::Drop:
                    EXPECT_EQ(edited.pairs.size(), n - 1);
                    EXPECT_TRUE(std::includes(bareOriginal.begin(), bareOriginal.end(), bareEdited.begin(), bareEdited.end()));
                    break;
                case PairEdit::Duplicate:
                case PairEdit::DuplicateRun:
                    EXPECT_GT(edited.pairs.size(), n);
                    EXPECT_TRUE(std::includes(bareEdited.begin(), bareEdited.end(), bareOriginal.begin(), bareOriginal.end()));
                    if (edit == PairEdit::Duplicate)
                        EXPECT_EQ(edited.pairs.size(), n + 1);
                    break;
                case PairEdit::InterestingValue:
                    ASSERT_EQ(edited.pairs.size(), n);
                    for (std::size_t i = 0; i < n; ++i)
                        EXPECT_EQ(PairCode(edited.pairs[i]), PairCode(original.pairs[i]));
                    break;
                }
            }
        }
    }
}

TEST(PairMutation, ARunIsAWholeRecordAndANewValueKeepsItsLineEnd)
{
    const std::string text = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n11\n4\n0\nCIRCLE\n40\n2\n0\nENDSEC\n";
    const std::vector<std::vector<std::string>> records = {
        {"0\nSECTION\n", "2\nENTITIES\n"}, {"0\nLINE\n", "10\n1\n", "11\n4\n"}, {"0\nCIRCLE\n", "40\n2\n"}, {"0\nENDSEC\n"}};
    const std::vector<std::string> before = sorted(SplitPairs(text).pairs);
    for (unsigned seed = 0; seed < 100; ++seed) {
        DxfPairs edited = SplitPairs(text);
        std::minstd_rand random(seed);
        ASSERT_TRUE(EditPairs(edited, PairEdit::DuplicateRun, random));
        const std::vector<std::string> copy = added(sorted(edited.pairs), before);
        EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const auto &r) { return sorted(r) == copy; }))
            << "seed " << seed;
    }

    for (unsigned seed = 0; seed < 20; ++seed) {
        DxfPairs value = SplitPairs("10\r\n5\r\n");
        std::minstd_rand random(seed);
        ASSERT_TRUE(EditPairs(value, PairEdit::InterestingValue, random));
        const std::string &pair = value.pairs.front();
        EXPECT_EQ(pair.substr(0, 4), "10\r\n");
        EXPECT_EQ(pair.substr(pair.size() - 2), "\r\n");
        EXPECT_EQ(std::count(pair.begin(), pair.end(), '\n'), 2);
    }
}

TEST(PairMutation, MutationAndCrossOverFollowTheSeedAndStayWithinTheSize)
{
    const std::string text = texts().front();
    const std::string other = "0\nARC\n10\n1\n20\n1\n40\n3\n50\n0\n51\n90\n";
    for (unsigned seed = 0; seed < 50; ++seed) {
        const auto once = MutatePairs(text, 4096, seed);
        ASSERT_TRUE(once.has_value());
        EXPECT_EQ(once, MutatePairs(text, 4096, seed));
        if (const auto small = MutatePairs(text, text.size(), seed))
            EXPECT_LE(small->size(), text.size());

        const auto crossed = CrossPairs(text, other, 4096, seed);
        ASSERT_TRUE(crossed.has_value());
        EXPECT_EQ(crossed, CrossPairs(text, other, 4096, seed));
        // All of the text is kept, with some of the other's pairs among them.
        const std::vector<std::string> after = sorted(SplitPairs(*crossed).pairs);
        const std::vector<std::string> before = sorted(SplitPairs(text).pairs);
        EXPECT_GT(after.size(), before.size());
        EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
        EXPECT_FALSE(CrossPairs(text, other, text.size(), seed).has_value());
    }
    EXPECT_FALSE(MutatePairs("", 4096, 1).has_value());
    EXPECT_FALSE(MutatePairs("0\n", 4096, 1).has_value());
    EXPECT_FALSE(CrossPairs(text, "EOF", 4096, 1).has_value());
}
