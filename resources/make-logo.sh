#!/bin/sh
# Makes the logo and the program's icon with the program's own ellipse plotting:
#   logo.dxf     an ellipse with axes 3:1 about (156, 156), turned through a full
#                circle in steps of STEP degrees; the dotted outlines beat against
#                each other into a ring-shaped moire
#   logo.png     the drawing at one pixel per unit, black on light cream, 312 x 312
#   vantorel.png the logo scaled to 256 x 256, the icon
#   icons/vantorel-N.png  the icon at the desktop's smaller sizes, N x N pixels
#   vantorel.svg the same ellipses as a vector drawing, the scalable icon (vector strokes
#                cross smoothly where the plotted dots beat, so its moire is fainter)
# usage: resources/make-logo.sh [BUILD_DIR]   (default: build; needs vantorel-convert and ImageMagick)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
step=${STEP:-3}

awk -v step="$step" 'BEGIN {
    pi = atan2(0, -1)
    print "0\nSECTION\n2\nENTITIES"
    for (deg = 0; deg < 360; deg += step) {
        t = deg * pi / 180
        # Centre (156, 156); major axis 150 long at angle t; minor axis a third of it.
        printf "0\nELLIPSE\n100\nAcDbEntity\n8\n0\n100\nAcDbEllipse\n"
        printf "10\n156.0\n20\n156.0\n30\n0.0\n11\n%.6f\n21\n%.6f\n31\n0.0\n", 150 * cos(t), 150 * sin(t)
        printf "210\n0.0\n220\n0.0\n230\n1.0\n40\n0.333333\n41\n0.0\n42\n6.283185\n"
    }
    print "0\nENDSEC\n0\nEOF"
}' > "$here/logo.dxf"

awk -v step="$step" 'BEGIN {
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"312\" height=\"312\" viewBox=\"0 0 312 312\">"
    print "  <rect width=\"312\" height=\"312\" fill=\"#FBF4E2\"/>"
    print "  <g fill=\"none\" stroke=\"#000000\" stroke-width=\"0.6\">"
    for (deg = 0; deg < 360; deg += step)
        printf "    <ellipse cx=\"156\" cy=\"156\" rx=\"150\" ry=\"50\" transform=\"rotate(%d 156 156)\"/>\n", deg
    print "  </g>"
    print "</svg>"
}' > "$here/vantorel.svg"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/vantorel-convert" -m 1 --width 1 --line-color '#000000' --background '#FBF4E2' \
    -o "$tmp/canvas.png" "$here/logo.dxf"
# The canvas is at least the viewport's size and y = 0 is its bottom edge: the logo is
# its bottom-left 312 x 312 pixels.
convert "$tmp/canvas.png" -gravity SouthWest -crop 312x312+0+0 +repage -strip "$here/logo.png"
convert "$here/logo.png" -resize 256x256 -strip "$here/vantorel.png"
mkdir -p "$here/icons"
for size in 16 22 24 32 48 64 128; do
    convert "$here/logo.png" -resize ${size}x${size} -strip "$here/icons/vantorel-$size.png"
done
