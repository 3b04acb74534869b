#!/usr/bin/env bash
# Takes a picture of the main window with DRAWING open, on a virtual X display.
#
#   scripts/screenshot-main.sh DRAWING.dxf OUTPUT.png [KEY...]
#
# Needs an existing build (BUILD_DIR, default build/) and Xvfb, xdotool and
# ImageMagick's import. The window opens the drawing from its command line;
# the picture is taken once the title names the drawing, that is once the
# conversion has ended. Keys named after the output (xdotool's names, such
# as ctrl+0 to fit the drawing into the view) are pressed first, each given a
# few seconds to take effect. DISPLAY_NUMBER chooses another display than :97.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 2 ]; then
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
drawing=$(realpath "$1")
output=$(realpath -m "$2")
build=${BUILD_DIR:-build}
display=:${DISPLAY_NUMBER:-97}
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "screenshot-main: $tool is missing" >&2; exit 2; }
done
[ -x "$build/vantorel" ] || { echo "screenshot-main: build $build/vantorel first" >&2; exit 2; }

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program=
# The window starts as designed, whatever it remembers for the user, and remembers nothing for them.
memory=$(mktemp -d)
export XDG_CONFIG_HOME=$memory
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$memory"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

"$build/vantorel" "$drawing" &
program=$!
name=$(basename "$drawing")
# The title names the drawing once its conversion has ended, however long it takes.
window=$(timeout 600 xdotool search --sync --onlyvisible --name "^$(printf '%s' "$name" | sed 's/[.[\*^$]/\\&/g') - ")
window=${window%%$'\n'*}

sleep 0.5
for key in "${@:3}"; do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key "$key"
    sleep 5
done
import -window "$window" "$output"
echo "Wrote $output"
