#!/usr/bin/env bash
# Times vantorel-convert against the floor (two bare passes over the file's
# values) on one large generated drawing, and checks its peak memory against
# the picture's own bytes.
#
#   bench/run.sh [--entities N] [--runs R] [BUILD_DIR]
#
# Exits 0 when the converter stays within 3 x the floor and within the
# picture's bytes plus 64 MiB, 1 when it does not or a program fails, 2 on bad usage.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
entities=1000000
runs=3
multiplier=4
seed=1
build=$here/../build

source "$here/tools.sh"
bench_options "bench/run.sh [--entities N] [--runs R] [BUILD_DIR]   (BUILD_DIR defaults to build)" 'entities=^[0-9]+$' 'runs=^[1-9][0-9]*$' -- "$@"
build=$(usable_build "$build" vantorel-dxfgen vantorel-floor vantorel-convert)

gen=$build/bench/vantorel-dxfgen
floor=$build/bench/vantorel-floor
convert=$build/vantorel-convert

# Peak memory comes from GNU time; on a machine without it, install it, and
# failing that poll the kernel's high-water mark while the program runs.
timer=/usr/bin/time
if [[ ! -x $timer ]] && command -v apt-get >/dev/null; then
    if ((EUID == 0)); then
        apt-get install -y -qq time >/dev/null || true
    elif command -v sudo >/dev/null; then
        sudo -n apt-get install -y -qq time >/dev/null || true
    fi
fi

work=$build/bench
drawing=$work/bench-$entities.dxf
picture=$work/bench-$entities.bmp
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The drawing is cached; a rebuilt generator writes it again.
if [[ ! -s $drawing || $gen -nt $drawing ]]; then
    echo "bench: writing $drawing ($entities entities)"
    "$gen" --entities "$entities" --seed "$seed" "$drawing.part"
    mv "$drawing.part" "$drawing"
fi

# Runs "$@" once; sets wall (nanoseconds) and peak (KiB).
measure() {
    local start end
    start=$(date +%s%N)
    if [[ -x $timer ]]; then
        "$timer" -f %M -o "$scratch/peak" "$@" >"$scratch/log" 2>&1 || fail "$@"
        end=$(date +%s%N)
        peak=$(tail -n 1 "$scratch/peak")
    else
        "$@" >"$scratch/log" 2>&1 &
        local pid=$! hwm
        peak=0
        while kill -0 "$pid" 2>/dev/null; do
            hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
            [[ -n $hwm ]] && ((hwm > peak)) && peak=$hwm
            sleep 0.02
        done
        wait "$pid" || fail "$@"
        end=$(date +%s%N)
    fi
    wall=$((end - start))
}

fail() {
    echo "bench: failed: $*" >&2
    cat "$scratch/log" >&2
    exit 1
}

# Runs "$@" $runs times; sets best (nanoseconds) and most (KiB, the largest peak).
best_of() {
    best=0 most=0
    local i
    for ((i = 0; i < runs; i++)); do
        measure "$@"
        ((best == 0 || wall < best)) && best=$wall
        ((peak > most)) && most=$peak
    done
    return 0
}

best_of "$floor" "$drawing"
floor_ns=$best floor_kib=$most
rm -f "$picture"
best_of "$convert" -m "$multiplier" -o "$picture" "$drawing"
convert_ns=$best convert_kib=$most
[[ -s $picture ]] || { echo "bench: vantorel-convert wrote no $picture" >&2; exit 1; }

# The picture's own bytes: width x height x 4, from the BMP header (both
# little-endian 32-bit fields; the height is negative for a top-down picture).
read -r width height < <(od -An -t d4 -j 18 -N 8 "$picture")
height=${height#-}

awk -v fns="$floor_ns" -v fkib="$floor_kib" -v cns="$convert_ns" -v ckib="$convert_kib" \
    -v w="$width" -v h="$height" -v n="$entities" -v size="$(stat -c %s "$drawing")" \
    -v m="$multiplier" -v runs="$runs" -v file="$(basename "$drawing")" '
BEGIN {
    mib = 1048576
    ratio = cns / fns
    canvas = w * h * 4 / mib
    limit = canvas + 64
    peak = ckib / 1024
    printf "%s: %d entities, %.1f MiB, multiplier %s, best of %d\n\n", file, n, size / mib, m, runs
    printf "  %-30s %9.3f s   peak %8.1f MiB\n", "floor (2 passes, from_chars)", fns / 1e9, fkib / 1024
    printf "  %-30s %9.3f s   peak %8.1f MiB\n", "vantorel-convert", cns / 1e9, peak
    printf "  %-30s %9.2f     (aim 1.5, limit 3)\n", "ratio convert / floor", ratio
    printf "  %-30s %9.1f MiB (picture %d x %d x 4 bytes)\n", "picture", canvas, w, h
    printf "  %-30s %9.1f MiB (picture + 64 MiB)\n", "memory limit", limit
    verdict = (ratio <= 3 && peak <= limit)
    printf "\n  %s\n", verdict ? "within limits" : "OVER LIMIT"
    exit verdict ? 0 : 1
}'
