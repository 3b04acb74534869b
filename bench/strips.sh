#!/usr/bin/env bash
# Pictures larger than memory: peak memory and time of vantorel-convert for pictures drawn in strips.
#
#   bench/strips.sh [--growth] [BUILD_DIR]
#
# Without --growth: a simple drawing (a frame, its diagonals and circles, 1000 x 1000 units) as a
# 100,000 x 100,000 1-bit BMP and PNG and a 30,000 x 30,000 24-bit BMP; each must stay within 512 MiB.
# With --growth: the million-entity benchmark drawing as a 1-bit BMP at multipliers 4, 8, 16, 32 and 40
# (up to 80,005 x 48,005 pixels); memory must stay within 512 MiB at every size.
# Exits 0 within the limits, 1 over them or when a program fails, 2 on bad usage.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
growth=0
build=$here/../build
while (($#)); do
    case $1 in
        --growth) growth=1; shift ;;
        -h | --help | -*) echo "usage: bench/strips.sh [--growth] [BUILD_DIR]" >&2; exit 2 ;;
        *) build=$1; shift ;;
    esac
done
source "$here/tools.sh"
build=$(usable_build "$build" vantorel-dxfgen vantorel-convert)
convert=$build/vantorel-convert
limit_mib=512
[[ -x /usr/bin/time ]] || { echo "bench: needs GNU time (/usr/bin/time, Debian package time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
verdict=0

# run LABEL ARGS...: one conversion; prints its wall and processor time (user and system: on a busy machine
# the wall time is mostly waiting), its peak memory and the picture's file size.
run() {
    local label=$1 seconds user system kib bytes
    shift
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$convert" -q "$@" -o "$work/picture" 2>"$work/err" ||
        { echo "bench: failed: $label" >&2; cat "$work/err" >&2; exit 1; }
    read -r seconds user system kib <"$work/time"
    bytes=$(stat -c %s "$work/picture")
    printf '  %-34s %8s s  (cpu %7.2f s)  peak %7.1f MiB   file %8.1f MiB\n' "$label" "$seconds" \
        "$(echo "$user + $system" | bc -l)" "$(echo "$kib / 1024" | bc -l)" "$(echo "$bytes / 1048576" | bc -l)"
    ((kib / 1024 <= limit_mib)) || { echo "  OVER LIMIT ($limit_mib MiB)"; verdict=1; }
    rm -f "$work/picture"
}

if ((growth)); then
    drawing=$build/bench/bench-1000000.dxf
    if [[ ! -s $drawing || $build/bench/vantorel-dxfgen -nt $drawing ]]; then
        "$build/bench/vantorel-dxfgen" --entities 1000000 --seed 1 "$drawing.part"
        mv "$drawing.part" "$drawing"
    fi
    echo "bench-1000000.dxf, 1-bit BMP, limit $limit_mib MiB"
    for m in 4 8 16 32 40; do
        run "multiplier $m ($((2000 * m + 5)) x $((1200 * m + 5)))" -m "$m" --monochrome --format bmp "$drawing"
    done
else
    {
        printf '0\nSECTION\n2\nENTITIES\n'
        printf '0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n1000\n20\n0\n10\n1000\n20\n1000\n10\n0\n20\n1000\n'
        printf '0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1000\n21\n1000\n0\nLINE\n8\n0\n10\n0\n20\n1000\n11\n1000\n21\n0\n'
        for r in 100 250 400 499; do printf '0\nCIRCLE\n8\n0\n10\n500\n20\n500\n40\n%s\n' "$r"; done
        printf '0\nTEXT\n8\n0\n10\n100\n20\n800\n40\n50\n1\nStrips\n'
        printf '0\nENDSEC\n0\nEOF\n'
    } >"$work/simple.dxf"
    echo "simple drawing (a frame, diagonals, circles, a text), limit $limit_mib MiB"
    run "100000 x 100000, 1-bit BMP" --size 100000x100000 --monochrome --format bmp "$work/simple.dxf"
    run "100000 x 100000, 1-bit PNG" --size 100000x100000 --monochrome --format png "$work/simple.dxf"
    run "30000 x 30000, 24-bit BMP" --size 30000x30000 --format bmp "$work/simple.dxf"
fi
((verdict == 0)) && echo "  within limits" || echo "  OVER LIMIT"
exit "$verdict"
