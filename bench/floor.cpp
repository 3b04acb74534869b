// vantorel-floor: the least work that two passes over a DXF file's values need.
//
// The converter reads the file twice (measure, then draw) and must at least
// find every line end and read every value as a number. This program does only
// that, as cheaply as plain C++ allows, so its time is the floor against which
// the benchmark measures the converter.

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

namespace {

constexpr std::size_t BlockSize = 1 << 20;

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

struct Totals {
    std::uint64_t lines = 0;
    std::uint64_t numbers = 0; // lines that read whole as a double
    double sum = 0.0;          // of those numbers, so the parsing cannot be optimised away
};

// Reads one line as a double. Group codes are written right-aligned, so the
// leading blanks go, as any reader of the format must drop them.
inline void readLine(const char *first, const char *last, Totals &totals)
{
    ++totals.lines;
    if (last != first && last[-1] == '\r')
        --last;
    while (first != last && *first == ' ')
        ++first;
    double value;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && end == last && end != first) {
        ++totals.numbers;
        totals.sum += value;
    }
}

// Reads the file once in blocks, carrying a partial line over to the next
// block; false when the file cannot be opened or read.
bool readFile(const char *path, std::vector<char> &block, Totals &totals)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file)
        return false;
    char *const begin = block.data();
    std::size_t carried = 0;
    for (;;) {
        const std::size_t got = std::fread(begin + carried, 1, block.size() - carried, file.get());
        if (got == 0) {
            if (std::ferror(file.get()))
                return false;
            if (carried != 0)
                readLine(begin, begin + carried, totals);
            return true;
        }
        const char *const end = begin + carried + got;
        const char *line = begin;
        while (const void *found = std::memchr(line, '\n', static_cast<std::size_t>(end - line))) {
            const char *const lineEnd = static_cast<const char *>(found);
            readLine(line, lineEnd, totals);
            line = lineEnd + 1;
        }
        carried = static_cast<std::size_t>(end - line);
        if (carried == block.size()) {
            // A line longer than a block is no number; count it and move on.
            readLine(begin, end, totals);
            carried = 0;
        } else {
            std::memmove(begin, line, carried);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: vantorel-floor FILE.dxf\n"
                   "Reads the file twice, line by line, parsing each line as a number.\n",
                   stderr);
        return 2;
    }
    std::vector<char> block(BlockSize);
    Totals totals;
    for (int pass = 1; pass <= 2; ++pass) {
        if (!readFile(argv[1], block, totals)) {
            std::fprintf(stderr, "vantorel-floor: %s: %s\n", argv[1], std::strerror(errno));
            return 1;
        }
    }
    std::printf("%s: 2 passes, %llu lines, %llu numbers, sum %.17g\n", argv[1],
                static_cast<unsigned long long>(totals.lines), static_cast<unsigned long long>(totals.numbers),
                totals.sum);
    return 0;
}
