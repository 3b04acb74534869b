#!/usr/bin/env bash
# Builds Vantorel, converts the bundled example drawing to example.bmp, and
# opens the window when a display is present.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build/vantorel-convert examples/example.dxf -o example.bmp
echo "Wrote $(pwd)/example.bmp"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/vantorel ]; then
    build/vantorel
fi
