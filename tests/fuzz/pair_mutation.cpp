#include "pair_mutation.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace {
// Zero and the signs, the ends of the double and 32-bit ranges, what is no number, counts that no memory
// holds, and an empty value.
constexpr std::array<std::string_view, 15> InterestingValues{
    "0",          "-1",         "1",           "1e300",      "-1e300",
    "1e-300",     "nan",        "inf",         "2147483647", "2147483648",
    "-2147483649", "1000000000", "4294967295", "1e15",       "",
};

std::size_t pick(std::minstd_rand &random, std::size_t count) { return random() % count; }

// Gives each pair that something follows the LF it may lack (only the text's last line can).
void closeLines(DxfPairs &text)
{
    for (std::size_t i = 0; i < text.pairs.size(); ++i) {
        std::string &pair = text.pairs[i];
        const bool followed = i + 1 < text.pairs.size() || !text.rest.empty();
        if (followed && (pair.empty() || pair.back() != '\n'))
            pair += '\n';
    }
}

// The pairs [first, last) to copy: the record (from a code 0 to the next) around a random pair, else a few
// pairs from it.
std::pair<std::size_t, std::size_t> pickRun(const std::vector<std::string> &pairs, std::minstd_rand &random)
{
    const std::size_t from = pick(random, pairs.size());
    std::size_t first = from;
    while (first > 0 && PairCode(pairs[first]) != "0")
        --first;
    if (PairCode(pairs[first]) != "0")
        return {from, std::min(pairs.size(), from + 1 + pick(random, 8))};
    std::size_t last = first + 1;
    while (last < pairs.size() && PairCode(pairs[last]) != "0")
        ++last;
    return {first, last};
}

// Where a copied run goes: mostly where a record starts (before a code 0 or at the end), so that it stands
// as a record of its own; now and then anywhere.
std::size_t pickPlace(const std::vector<std::string> &pairs, std::minstd_rand &random)
{
    if (pick(random, 4) == 0)
        return pick(random, pairs.size() + 1);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (PairCode(pairs[i]) == "0")
            starts.push_back(i);
    starts.push_back(pairs.size());
    return starts[pick(random, starts.size())];
}

void insertRun(std::vector<std::string> &into, std::size_t place, const std::vector<std::string> &from,
               std::pair<std::size_t, std::size_t> run)
{
    const std::vector<std::string> copy(from.begin() + std::ptrdiff_t(run.first),
                                        from.begin() + std::ptrdiff_t(run.second));
    into.insert(into.begin() + std::ptrdiff_t(place), copy.begin(), copy.end());
}
} // namespace

DxfPairs SplitPairs(std::string_view text)
{
    DxfPairs result;
    std::string pending;
    bool haveCode = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t lf = text.find('\n', at);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        pending.append(text.substr(at, end - at));
        if (haveCode)
            result.pairs.push_back(std::exchange(pending, {}));
        haveCode = !haveCode;
        at = end;
    }
    result.rest = std::move(pending);
    return result;
}

std::string JoinPairs(const DxfPairs &text)
{
    std::string joined;
    for (const std::string &pair : text.pairs)
        joined += pair;
    return joined + text.rest;
}

std::string_view PairCode(std::string_view pair)
{
    const std::string_view line = pair.substr(0, pair.find('\n'));
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

bool EditPairs(DxfPairs &text, PairEdit edit, std::minstd_rand &random)
{
    std::vector<std::string> &pairs = text.pairs;
    const std::size_t count = pairs.size();
    if (count == 0 || (edit == PairEdit::Swap && count < 2))
        return false;
    switch (edit) {
    case PairEdit::Swap: {
        const std::size_t i = pick(random, count);
        std::swap(pairs[i], pairs[(i + 1 + pick(random, count - 1)) % count]);
        break;
    }
    case PairEdit::Drop:
        pairs.erase(pairs.begin() + std::ptrdiff_t(pick(random, count)));
        break;
    case PairEdit::Duplicate: {
        std::string copy = pairs[pick(random, count)];
        pairs.insert(pairs.begin() + std::ptrdiff_t(pick(random, count + 1)), std::move(copy));
        break;
    }
    case PairEdit::DuplicateRun: {
        const auto run = pickRun(pairs, random);
        insertRun(pairs, pickPlace(pairs, random), pairs, run);
        break;
    }
    case PairEdit::InterestingValue: {
        std::string &pair = pairs[pick(random, count)];
        const std::size_t valueStart = pair.find('\n') + 1;
        std::size_t valueEnd = pair.size();
        while (valueEnd > valueStart && (pair[valueEnd - 1] == '\n' || pair[valueEnd - 1] == '\r'))
            --valueEnd;
        const std::string_view value = InterestingValues[pick(random, InterestingValues.size())];
        if (value.empty() && valueEnd == pair.size())
            pair += '\n'; // an empty last line needs its end to be a line at all
        pair.replace(valueStart, valueEnd - valueStart, value);
        break;
    }
    }
    closeLines(text);
    return true;
}

std::optional<std::string> MutatePairs(std::string_view text, std::size_t maxSize, unsigned seed)
{
    std::minstd_rand random(seed);
    DxfPairs pairs = SplitPairs(text);
    if (!EditPairs(pairs, PairEdit(pick(random, PairEditCount)), random))
        return std::nullopt;
    std::string edited = JoinPairs(pairs);
    if (edited.size() > maxSize)
        return std::nullopt;
    return edited;
}

std::optional<std::string> CrossPairs(std::string_view text, std::string_view other, std::size_t maxSize,
                                      unsigned seed)
{
    std::minstd_rand random(seed);
    DxfPairs into = SplitPairs(text);
    const DxfPairs from = SplitPairs(other);
    if (into.pairs.empty() || from.pairs.empty())
        return std::nullopt;
    const auto run = pickRun(from.pairs, random);
    insertRun(into.pairs, pickPlace(into.pairs, random), from.pairs, run);
    closeLines(into);
    std::string crossed = JoinPairs(into);
    if (crossed.size() > maxSize)
        return std::nullopt;
    return crossed;
}
