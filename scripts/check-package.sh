#!/usr/bin/env bash
# Checks a Debian package that scripts/package.sh made: the files it must hold, its dependencies, the
# menu and software-centre entries, that no path into this checkout is compiled into the programs, and,
# unpacked into a temporary root, that the programs start and the thumbnailer's command makes a
# thumbnail of a drawing outside the checkout, and nothing at all of a broken one.
# usage: scripts/check-package.sh PACKAGE.deb
set -euo pipefail
package=$(realpath "$1")
cd "$(dirname "$0")/.."
checkout=$PWD
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "check-package.sh: $*" >&2; exit 1; }

echo "== files"
listing=$(dpkg-deb -c "$package" | awk '{ print $6 }')
expected=(
    ./usr/bin/vantorel
    ./usr/bin/vantorel-convert
    ./usr/share/man/man1/vantorel.1.gz
    ./usr/share/man/man1/vantorel-convert.1.gz
    ./usr/share/applications/vantorel.desktop
    ./usr/share/icons/hicolor/scalable/apps/vantorel.svg
    ./usr/share/metainfo/example.kestrani.vantorel.metainfo.xml
    ./usr/share/doc/vantorel/copyright
    ./usr/share/doc/vantorel/changelog.Debian.gz
    ./usr/share/thumbnailers/vantorel.thumbnailer
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x$size/apps/vantorel.png")
done
for file in "${expected[@]}"; do
    grep -qxF "$file" <<<"$listing" || fail "the package lacks $file"
done
dpkg-deb -x "$package" "$root"
for size in 16 22 24 32 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x$size/apps/vantorel.png" | grep -q "PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is not a $size x $size PNG"
done
file "$root/usr/share/icons/hicolor/scalable/apps/vantorel.svg" | grep -q "SVG Scalable Vector Graphics image" ||
    fail "the scalable icon is not an SVG drawing"
gzip -t "$root"/usr/share/man/man1/*.gz "$root"/usr/share/doc/vantorel/*.gz || fail "a manual page or the changelog is not gzipped"

echo "== dependencies"
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
# Qt's libraries through dpkg-shlibdeps, the fonts named by hand.
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libc6 fonts-liberation2 fonts-dejavu-core; do
    grep -qE "(^|[ ,|])$needed([ ,(]|$)" <<<"$depends" || fail "Depends lacks $needed"
done

echo "== entries"
desktop-file-validate "$root/usr/share/applications/vantorel.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.kestrani.vantorel.metainfo.xml"

echo "== self-contained"
# Qt keeps string literals in UTF-16 and resource names in big-endian UTF-16: read all three.
for program in "$root"/usr/bin/*; do
    if { strings -n 6 "$program"; strings -n 6 -e l "$program"; } | grep -F "$checkout"; then
        fail "$(basename "$program") holds a path into $checkout"
    fi
    # The single-stroke fonts travel inside the programs, not in a folder they point to.
    strings -n 6 -e b "$program" | grep -x rowmans.jhf >/dev/null || fail "$(basename "$program") has no built-in Hershey fonts"
done

echo "== programs"
work="$root/work"
mkdir -p "$work"
cp examples/example.dxf "$work/drawing.dxf"
# A drawing cut off in the middle of an entity: the converter must fail on it.
head -c 2000 examples/example.dxf > "$work/broken.dxf"
cd "$work"
export PATH="$root/usr/bin:$PATH"
QT_QPA_PLATFORM=offscreen vantorel --version
vantorel-convert --version
vantorel-convert -o example.bmp drawing.dxf
file example.bmp | grep -q "PC bitmap" || fail "the converter wrote no BMP picture"

echo "== thumbnailer"
command=$(sed -n 's/^Exec=//p' "$root/usr/share/thumbnailers/vantorel.thumbnailer")
[ -n "$command" ] || fail "the thumbnailer names no command"
thumbnail() { # INPUT OUTPUT SIZE: the command as a file manager runs it
    local words=() word
    read -ra words <<<"$command"
    for word in "${words[@]}"; do
        word=${word//%s/$3}
        word=${word//%i/$1}
        echo "${word//%o/$2}"
    done | xargs -d '\n' env
}
mkdir thumbnails
thumbnail "$work/drawing.dxf" "$work/thumbnails/good" 128
# The size is a bound: the longer side may fall a pixel short of it, never over.
read -r width height < <(file thumbnails/good | sed -n 's/.*PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1 \2/p') || fail "the thumbnail is no PNG: $(file thumbnails/good)"
longer=$((width > height ? width : height))
[ "$longer" -eq 128 ] || [ "$longer" -eq 127 ] ||
    fail "the thumbnail is not a PNG 128 pixels on its longer side: $(file thumbnails/good)"
if thumbnail "$work/broken.dxf" "$work/thumbnails/broken" 128; then
    fail "the thumbnailer made a thumbnail of a broken drawing"
fi
[ "$(ls thumbnails)" = good ] || fail "a failed thumbnail left files behind: $(ls thumbnails)"
echo "check-package.sh: $(basename "$package") is sound"
