#!/usr/bin/env bash
# Converts a drawing of many splines and pattern hatches end to end with
# vantorel-convert, and checks its time and peak memory against limits.
#
#   bench/curves.sh [--splines N] [--hatches N] [--runs R] [BUILD_DIR]
#
# Exits 0 within the limits, 1 over them or when a program fails, 2 on bad usage.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
splines=100000
hatches=10000
runs=1
multiplier=4
seed=1
build=$here/../build
# Limits for the default drawing, far above what a shared two-core machine
# takes, so that only a real loss of speed or a leak trips them.
time_limit=15     # seconds
memory_extra=128  # MiB beyond the picture's own bytes

source "$here/tools.sh"
bench_options "bench/curves.sh [--splines N] [--hatches N] [--runs R] [BUILD_DIR]   (BUILD_DIR defaults to build)" 'splines=^[0-9]+$' 'hatches=^[0-9]+$' 'runs=^[1-9][0-9]*$' -- "$@"
build=$(usable_build "$build" vantorel-dxfgen vantorel-convert)

gen=$build/bench/vantorel-dxfgen
convert=$build/vantorel-convert
timer=/usr/bin/time
[[ -x $timer ]] || { echo "bench: GNU time ($timer, Debian package 'time') is needed for peak memory" >&2; exit 1; }

work=$build/bench
drawing=$work/curves-$splines-$hatches.dxf
picture=$work/curves-$splines-$hatches.bmp
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# The drawing is cached; a rebuilt generator writes it again.
if [[ ! -s $drawing || $gen -nt $drawing ]]; then
    echo "bench: writing $drawing ($splines splines, $hatches pattern hatches)"
    "$gen" --entities 0 --splines "$splines" --hatches "$hatches" --seed "$seed" "$drawing.part"
    mv "$drawing.part" "$drawing"
fi

best=0 most=0
for ((i = 0; i < runs; i++)); do
    rm -f "$picture"
    if ! "$timer" -v "$convert" -m "$multiplier" -o "$picture" "$drawing" >"$log" 2>&1; then
        echo "bench: vantorel-convert failed" >&2
        cat "$log" >&2
        exit 1
    fi
    # Elapsed (wall clock) time (h:mm:ss or m:ss): 0:07.52
    wall=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$log")
    peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$log")
    if [[ $best == 0 ]] || awk -v a="$wall" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$wall; fi
    ((peak > most)) && most=$peak
done
[[ -s $picture ]] || { echo "bench: vantorel-convert wrote no $picture" >&2; exit 1; }
read -r width height < <(od -An -t d4 -j 18 -N 8 "$picture")
height=${height#-}

awk -v t="$best" -v kib="$most" -v w="$width" -v h="$height" -v s="$splines" -v n="$hatches" \
    -v size="$(stat -c %s "$drawing")" -v m="$multiplier" -v runs="$runs" -v file="$(basename "$drawing")" \
    -v tl="$time_limit" -v extra="$memory_extra" '
BEGIN {
    mib = 1048576
    canvas = w * h * 4 / mib
    limit = canvas + extra
    peak = kib / 1024
    printf "%s: %d splines, %d pattern hatches, %.1f MiB, multiplier %s, best of %d\n\n", file, s, n, size / mib, m, runs
    printf "  %-22s %9.2f s     (limit %d s)\n", "vantorel-convert", t, tl
    printf "  %-22s %9.1f MiB   (limit %.1f MiB: the picture + %d MiB)\n", "peak memory", peak, limit, extra
    printf "  %-22s %9.1f MiB   (%d x %d x 4 bytes)\n", "picture", canvas, w, h
    verdict = (t <= tl && peak <= limit)
    printf "\n  %s\n", verdict ? "within limits" : "OVER LIMIT"
    exit verdict ? 0 : 1
}'
