#pragma once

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

/// The most dashes one piece is split into; a piece that needs more is drawn continuous.
inline constexpr double MaxDashesPerPiece = 1e6;

/// The dashes that `pattern` (dash > 0, gap < 0, dot 0; starting with a dash or a dot; the same units as
/// `length`) draws along a piece `length` long, laid by `alignment`, in order; only those that reach the stretch
/// from `from` to `to` are made, so that a long piece crossing a small picture costs what the picture shows.
/// `phase` (RunOn only) is how far into the pattern the piece starts. Returns false, leaving `dashes` empty,
/// when the piece is drawn continuous: the pattern has no length or no dash or dot, the piece cannot hold one
/// whole pattern (Ends, Closed), or it would take more than MaxDashesPerPiece dashes. Never fails.
bool PlaceDashes(std::span<const double> pattern, double length, DashAlignment alignment, double from, double to,
                 std::vector<Dash> &dashes, double phase = 0);

/// How far into `pattern` a piece that began `phase` into it and ran `length` ends: the phase of the next piece
/// of a path that runs its pattern on. 0 for a pattern without length. Never fails.
double PhaseAfter(std::span<const double> pattern, double phase, double length);
