#!/usr/bin/env bash
# Throughput of vantorel-convert -j on a folder of many small drawings:
# files per second with one job against several (default: the cores).
#
#   bench/jobs.sh [--files N] [--entities E] [--jobs J] [--runs R] [BUILD_DIR]
#
# Exits 0 after printing the figures, 1 when a program fails, 2 on bad usage.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
files=1000
entities=200
jobs=$(nproc)
runs=3
multiplier=0.5 # about 1000 x 600 pixels a picture
build=$here/../build

source "$here/tools.sh"
bench_options "bench/jobs.sh [--files N] [--entities E] [--jobs J] [--runs R] [BUILD_DIR]" 'files=^[1-9][0-9]*$' 'entities=^[0-9]+$' 'jobs=^[1-9][0-9]*$' 'runs=^[1-9][0-9]*$' -- "$@"
build=$(usable_build "$build" vantorel-dxfgen vantorel-convert)

gen=$build/bench/vantorel-dxfgen
convert=$build/vantorel-convert

# The folder is cached; a rebuilt generator writes it again.
folder=$build/bench/jobs-$files-$entities
if [[ ! -f $folder/done || $gen -nt $folder/done ]]; then
    echo "bench: writing $files drawings of $entities entities into $folder"
    rm -rf "$folder"
    mkdir -p "$folder"
    for ((i = 0; i < files; i++)); do
        "$gen" --entities "$entities" --seed "$i" "$folder/$(printf 'd%04d' "$i").dxf" >/dev/null
    done
    touch "$folder/done"
fi
# The pictures (some 1.8 MB each) go to memory where it can be had, so that
# the figures are the converter's and not the disk's.
scratch=$(mktemp -d -p "$([[ -d /dev/shm && -w /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
trap 'rm -rf "$scratch"' EXIT

# Best wall time (nanoseconds) of $runs runs converting the whole folder with -j "$1".
best_of() {
    local best=0 i start end
    for ((i = 0; i < runs; i++)); do
        rm -rf "$scratch/out" && mkdir "$scratch/out"
        start=$(date +%s%N)
        "$convert" -q -m "$multiplier" -j "$1" -d "$scratch/out" "$folder"/*.dxf ||
            { echo "bench: vantorel-convert -j $1 failed" >&2; exit 1; }
        end=$(date +%s%N)
        ((best == 0 || end - start < best)) && best=$((end - start))
    done
    echo "$best"
}

one=$(best_of 1)
many=$(best_of "$jobs")
awk -v one="$one" -v many="$many" -v n="$files" -v j="$jobs" -v e="$entities" -v runs="$runs" -v cores="$(nproc)" '
BEGIN {
    printf "%d drawings of %d entities, %d cores, best of %d\n\n", n, e, cores, runs
    printf "  -j 1   %8.2f s   %8.1f files/s\n", one / 1e9, n / (one / 1e9)
    printf "  -j %-3d %8.2f s   %8.1f files/s   (%.2f x)\n", j, many / 1e9, n / (many / 1e9), one / many
}'
