#!/usr/bin/env bash
# Times vantorel-convert on a drawing of N TEXT entities against one of N
# LINE entities of the same file size class, both from vantorel-dxfgen.
#
#   bench/text.sh [--entities N] [--runs R] [BUILD_DIR]
#
# Exits 0 when the text drawing takes at most 3 x the time of the lines, 1
# when it takes longer or a program fails, 2 on bad usage.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
entities=100000
runs=5
multiplier=4
seed=1
build=$here/../build

source "$here/tools.sh"
bench_options "bench/text.sh [--entities N] [--runs R] [BUILD_DIR]   (BUILD_DIR defaults to build)" 'entities=^[0-9]+$' 'runs=^[1-9][0-9]*$' -- "$@"
build=$(usable_build "$build" vantorel-dxfgen vantorel-convert)

gen=$build/bench/vantorel-dxfgen
convert=$build/vantorel-convert

work=$build/bench
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs the converter on "$1" $runs times; sets best (nanoseconds).
best_of() { best_time "$convert" -m "$multiplier" -o "$scratch/picture.bmp" "$1"; }

declare -A nanoseconds bytes
for kind in lines text; do
    drawing=$work/bench-$kind-$entities.dxf
    # The drawings are cached; a rebuilt generator writes them again.
    if [[ ! -s $drawing || $gen -nt $drawing ]]; then
        echo "bench: writing $drawing ($entities entities)"
        "$gen" --entities "$entities" --seed "$seed" --only "$kind" "$drawing.part"
        mv "$drawing.part" "$drawing"
    fi
    best_of "$drawing"
    nanoseconds[$kind]=$best
    bytes[$kind]=$(stat -c %s "$drawing")
done

awk -v lns="${nanoseconds[lines]}" -v tns="${nanoseconds[text]}" -v lb="${bytes[lines]}" -v tb="${bytes[text]}" \
    -v n="$entities" -v m="$multiplier" -v runs="$runs" '
BEGIN {
    mib = 1048576
    ratio = tns / lns
    printf "%d entities each, multiplier %s, best of %d\n\n", n, m, runs
    printf "  %-22s %9.3f s   (%.1f MiB)\n", "lines", lns / 1e9, lb / mib
    printf "  %-22s %9.3f s   (%.1f MiB)\n", "text", tns / 1e9, tb / mib
    printf "  %-22s %9.2f     (limit 3)\n", "ratio text / lines", ratio
    printf "\n  %s\n", ratio <= 3 ? "within limits" : "OVER LIMIT"
    exit ratio <= 3 ? 0 : 1
}'
