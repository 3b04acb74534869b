#pragma once

#include <cstddef>
#include <span>
#include <vector>

// How a linetype's pattern is laid along one piece of a path.
enum class DashAlignment
{
    Ends,   // a dash at each end, at least half the first dash long, whole patterns between (lines, arcs, open curves)
    Closed, // whole patterns from the start, stretched evenly to fill a closed curve (circles, closed ellipses)
    RunOn,  // from a phase into the pattern on, cut where the piece ends (a polyline that runs its pattern on)
};

// One dash along a piece, as distances from its start; start == end is a dot.
struct Dash
{
    double start = 0;
    double end = 0;
};

// Where an element of the pattern ends along a piece: the place of what the element carries.
struct PatternMark
{
    double at = 0;          // distance from the piece's start
    std::size_t element = 0; // the element's index in the pattern
    long long order = 0;    // its place in the run of elements along the piece, to tell one met twice
};

/// The most dashes one piece is split into; a piece that needs more is drawn continuous.
inline constexpr double MaxDashesPerPiece = 1e6;

/// The dashes that `pattern` (dash > 0, gap < 0, dot 0; starting with a dash or a dot; the same units as
/// `length`) draws along a piece `length` long, laid by `alignment`, in order; only those that reach the stretch
/// from `from` to `to` are made, so that a long piece crossing a small picture costs what the picture shows.
/// `phase` (RunOn only) is how far into the pattern the piece starts. Returns false, leaving `dashes` empty,
/// when the piece is drawn continuous: the pattern has no length or no dash or dot, the piece cannot hold one
/// whole pattern (Ends, Closed), or it would take more than MaxDashesPerPiece dashes. Never fails.
/// With `marks`, also the ends of the elements that `marked` flags (one entry per element, nonzero: marked)
/// in the patterns that may reach the stretch, in order; on a piece that runs on, only those on it.
bool PlaceDashes(std::span<const double> pattern, double length, DashAlignment alignment, double from, double to,
                 std::vector<Dash> &dashes, double phase = 0, std::span<const unsigned char> marked = {},
                 std::vector<PatternMark> *marks = nullptr);

/// How far into `pattern` a piece that began `phase` into it and ran `length` ends: the phase of the next piece
/// of a path that runs its pattern on. 0 for a pattern without length. Never fails.
double PhaseAfter(std::span<const double> pattern, double phase, double length);
