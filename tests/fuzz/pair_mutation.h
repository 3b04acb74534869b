#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// The fuzzer's structure-aware mutation: a DXF text seen as group-code pairs,
// a code line and a value line each, and edits that keep it so. Byte
// mutations rarely move a whole pair or entity; these do.
struct DxfPairs
{
    std::vector<std::string> pairs; // each a code line and a value line, their line ends included
    std::string rest;               // a last line without a partner, or nothing
};

// The edits; each keeps the text a sequence of pairs.
enum class PairEdit {
    Swap,             // two pairs change places
    Drop,             // a pair goes
    Duplicate,        // a pair is copied to another place
    DuplicateRun,     // an entity (from one code 0 to the next) or a few pairs are copied to another place
    InterestingValue, // a value becomes a number that handlers tend to get wrong
};
inline constexpr int PairEditCount = 5;

/// Cuts `text` into pairs, a line ending after each LF (a CR before it stays in the line). Never fails;
/// JoinPairs() gives back the same bytes.
DxfPairs SplitPairs(std::string_view text);

/// The pairs' text, in order, then the rest.
std::string JoinPairs(const DxfPairs &text);

/// The code line of `pair` without its line end and blanks.
std::string_view PairCode(std::string_view pair);

/// Applies `edit` at places drawn from `random`. False, changing nothing, when the text has too few pairs
/// for it. A pair that loses its place at the end gets the line end it lacked, so that the pairs stay pairs.
bool EditPairs(DxfPairs &text, PairEdit edit, std::minstd_rand &random);

/// One edit of `text`, drawn from `seed` alone. Nothing when the text holds no pair or the result would
/// exceed `maxSize` bytes.
std::optional<std::string> MutatePairs(std::string_view text, std::size_t maxSize, unsigned seed);

/// `text` with a run of `other`'s pairs (an entity where one is found) put in at a pair boundary drawn
/// from `seed`. Nothing when either holds no pair or the result would exceed `maxSize` bytes.
std::optional<std::string> CrossPairs(std::string_view text, std::string_view other, std::size_t maxSize,
                                      unsigned seed);
