#!/usr/bin/env bash
# Times vantorel-convert on a block-heavy drawing (bench/blockgen.py: a few thousand block
# definitions nested three deep, a million references, a few arrays) at multiplier 4, and
# reports the time, the peak memory and the entities drawn per second. Exits 1 above its limits.
#   bench/blocks.sh [REFERENCES]
set -euo pipefail
cd "$(dirname "$0")/.."
references=${1:-1000000}
time_limit=${BLOCKS_TIME_LIMIT:-45}        # seconds, for a million references on this machine size (22.5 s measured)
memory_limit_mib=${BLOCKS_MEMORY_LIMIT:-275} # the 147 MiB picture, 64 MiB of definitions and the rest
bash scripts/build.sh >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
drawn=$(python3 bench/blockgen.py "$work/blocks.dxf" "$references")
/usr/bin/time -f "%e %M" -o "$work/time" build/vantorel-convert -m 4 -o "$work/blocks.bmp" "$work/blocks.dxf"
read -r seconds kib < "$work/time"
mib=$((kib / 1024))
rate=$(python3 -c "print(f'{$drawn / $seconds:,.0f}')")
echo "references $references, entities drawn $drawn, $(du -m "$work/blocks.dxf" | cut -f1) MB"
echo "time ${seconds} s (limit ${time_limit}), peak ${mib} MiB (limit ${memory_limit_mib}), ${rate} entities/s"
python3 -c "import sys; sys.exit(0 if $seconds <= $time_limit and $mib <= $memory_limit_mib else 1)" ||
    { echo "OVER LIMIT"; exit 1; }
