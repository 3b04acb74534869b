#!/usr/bin/env bash
# Times vantorel-convert on the benchmark's million-entity drawing three ways: as it is (continuous
# lines), with every entity DASHED, and with every entity 0.5 mm wide with line weights shown, all at
# multiplier 4, and checks the dashed and the wide runs against the continuous one.
#
#   bench/linetypes.sh [--entities N] [--runs R] [BUILD_DIR]
#
# Exits 0 when the dashed run stays within 2 x the continuous one and the wide run within 1.5 x,
# 1 when either does not or a program fails, 2 on bad usage.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
entities=1000000
runs=3
multiplier=4
seed=1
build=$here/../build
dashed_limit=2
wide_limit=1.5

source "$here/tools.sh"
bench_options "bench/linetypes.sh [--entities N] [--runs R] [BUILD_DIR]   (BUILD_DIR defaults to build)" 'entities=^[0-9]+$' 'runs=^[1-9][0-9]*$' -- "$@"
build=$(usable_build "$build" vantorel-dxfgen vantorel-convert)

gen=$build/bench/vantorel-dxfgen
convert=$build/vantorel-convert
work=$build/bench
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The drawings are cached; a rebuilt generator writes them again.
drawing() {
    local name=$1
    shift
    local file=$work/linetypes-$name-$entities.dxf
    if [[ ! -s $file || $gen -nt $file ]]; then
        echo "bench: writing $file" >&2
        "$gen" --entities "$entities" --seed "$seed" "$@" "$file.part"
        mv "$file.part" "$file"
    fi
    echo "$file"
}
continuous=$(drawing continuous)
dashed=$(drawing dashed --dashed)
wide=$(drawing wide --lineweight 50)

# The best wall time (seconds) of $runs conversions of "$@".
best_of() {
    best_time "$convert" -m "$multiplier" -o "$scratch/picture.bmp" "$@"
    awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

plain_s=$(best_of "$continuous")
dashed_s=$(best_of "$dashed")
wide_s=$(best_of "$wide")

awk -v p="$plain_s" -v d="$dashed_s" -v w="$wide_s" -v n="$entities" -v m="$multiplier" -v runs="$runs" \
    -v dl="$dashed_limit" -v wl="$wide_limit" '
BEGIN {
    printf "%d entities, multiplier %s, best of %d\n\n", n, m, runs
    printf "  %-34s %8.3f s\n", "continuous", p
    printf "  %-34s %8.3f s   ratio %.2f (limit %s)\n", "every entity DASHED", d, d / p, dl
    printf "  %-34s %8.3f s   ratio %.2f (limit %s)\n", "line weights 0.5 mm (2 px)", w, w / p, wl
    verdict = (d <= dl * p && w <= wl * p)
    printf "\n  %s\n", verdict ? "within limits" : "OVER LIMIT"
    exit verdict ? 0 : 1
}'
