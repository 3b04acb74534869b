#!/usr/bin/env bash
# Many one-drawing runs, as `find -exec` and `xargs -n1` make them: the wall time against the CPU time
# of the runs. A run that idles at its end (waiting on a thread that sleeps in steps) shows as wall time
# far above the CPU time.
#
#   bench/short_runs.sh [--runs N] [BUILD_DIR]
#
# Exits 0 when the wall time stays within the limit, 1 when it does not or a run fails, 2 on bad usage.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
runs=50
build=$here/../build
# Wall time allowed per run beyond its CPU time: starting the process and Qt, not waiting.
idle_limit_ms=150

source "$here/tools.sh"
bench_options "bench/short_runs.sh [--runs N] [BUILD_DIR]" 'runs=^[1-9][0-9]*$' -- "$@"
build=$(usable_build "$build" vantorel-convert)
convert=$build/vantorel-convert

scratch=$(mktemp -d -p "$([[ -d /dev/shm && -w /dev/shm ]] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
trap 'rm -rf "$scratch"' EXIT
cp "$here/../examples/example.dxf" "$scratch/d.dxf"

# The children's CPU time (user and system, in clock ticks) before and after, from /proc.
ticks() { awk '{ print $16 + $17 }' /proc/$$/stat; }
before=$(ticks)
start=$(date +%s%N)
for ((i = 0; i < runs; i++)); do
    "$convert" -q -o "$scratch/d.bmp" "$scratch/d.dxf" || { echo "bench: vantorel-convert failed" >&2; exit 1; }
done
end=$(date +%s%N)
after=$(ticks)
awk -v wall="$((end - start))" -v cpu="$((after - before))" -v hz="$(getconf CLK_TCK)" -v n="$runs" \
    -v limit="$idle_limit_ms" '
BEGIN {
    w = wall / 1e9; c = cpu / hz
    idle = (w - c) / n * 1000
    printf "%d one-drawing runs: wall %.2f s, CPU %.2f s; wall beyond CPU %.0f ms a run (limit %d ms)\n", n, w, c, idle, limit
    exit idle > limit ? 1 : 0
}'
