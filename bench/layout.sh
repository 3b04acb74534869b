#!/usr/bin/env bash
# Times vantorel-convert drawing a paper-space sheet with four viewports onto
# the benchmark drawing against drawing its model space, both at about the
# same picture size (8000 pixels wide).
#
#   bench/layout.sh [--entities N] [--runs R] [BUILD_DIR]
#
# Exits 0 when the sheet takes at most 5 x the model's time, 1 when it takes
# longer or a program fails, 2 on bad usage.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
entities=1000000
runs=3
seed=1
build=$here/../build
limit=5

source "$here/tools.sh"
bench_options "bench/layout.sh [--entities N] [--runs R] [BUILD_DIR]   (BUILD_DIR defaults to build)" 'entities=^[0-9]+$' 'runs=^[1-9][0-9]*$' -- "$@"
build=$(usable_build "$build" vantorel-dxfgen vantorel-convert)

gen=$build/bench/vantorel-dxfgen
convert=$build/vantorel-convert
work=$build/bench
drawing=$work/layout-$entities.dxf
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [[ ! -s $drawing || $gen -nt $drawing ]]; then
    echo "bench: writing $drawing ($entities entities and a sheet)"
    "$gen" --entities "$entities" --seed "$seed" --layout "$drawing.part"
    mv "$drawing.part" "$drawing"
fi

# Runs the converter with "$@" $runs times; sets best (nanoseconds).
best_of() { best_time "$convert" "$@" -o "$scratch/picture.bmp" "$drawing"; }

# Model space 2000 units wide at 4 pixels a unit; the A3 sheet 420 mm wide at 19 pixels a millimetre.
best_of -m 4
model=$best
best_of --layout Sheet -m 19
sheet=$best

ratio=$(awk -v s="$sheet" -v m="$model" 'BEGIN { printf "%.2f", s / m }')
printf 'model space: %.3f s   sheet with four viewports: %.3f s   ratio %s (limit %s)\n' \
    "$(awk -v n="$model" 'BEGIN { print n / 1e9 }')" "$(awk -v n="$sheet" 'BEGIN { print n / 1e9 }')" "$ratio" "$limit"
awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }' || {
    echo "bench: the sheet takes more than $limit x the model's time" >&2
    exit 1
}
