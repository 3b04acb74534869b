#!/usr/bin/env bash
# The growth table: time and peak memory of vantorel-convert for 10k, 100k, 1M and
# 10M entities of the benchmark drawing (multiplier 4, so the picture is the same
# 8005 x 4805 pixels for all), one run each. Each drawing is generated on the fly
# and removed after its run, so that the 10M one (about 1.75 GB) is never kept.
#   bench/growth.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
cmake --build "$build" --target vantorel-dxfgen vantorel-convert >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-10s %8s %10s %12s %10s\n' entities MB seconds "us/entity" "peak MiB"
for n in 10000 100000 1000000 10000000; do
    "$build/bench/vantorel-dxfgen" --entities "$n" "$work/g.dxf" >/dev/null
    mb=$(du -m "$work/g.dxf" | cut -f1)
    /usr/bin/time -f "%e %M" -o "$work/t" "$build/vantorel-convert" -m 4 -o "$work/g.bmp" "$work/g.dxf"
    read -r seconds kib < "$work/t"
    printf "%-10s %8s %10s %12.2f %10d\n" "$n" "$mb" "$seconds" "$(echo "$seconds * 1000000 / $n" | bc -l)" $((kib / 1024))
    rm -f "$work/g.dxf" "$work/g.bmp"
done
