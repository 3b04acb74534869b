#!/usr/bin/env bash
# The file managers' thumbnailer entry, run as a file manager runs it: its Exec line split into
# words, %i, %o and %s put in, the converter found by the name TryExec gives. A good drawing
# gives a PNG at most the size asked for on its longer side; a drawing that fails gives no
# thumbnail, a failing exit status and no file at all where the thumbnail would have gone.
#
#   thumbnailer_test.sh VANTOREL_CONVERT THUMBNAILER_FILE EXAMPLE_DXF
set -euo pipefail
convert=$(realpath "$1")
entry=$(realpath "$2")
example=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(sed -n 1p "$entry")" = "[Thumbnailer Entry]" ] || fail "the entry does not start with its group"
tryexec=$(value TryExec)
command=$(value Exec)
mimetypes=$(value MimeType)
[ -n "$tryexec" ] && [ -n "$command" ] || fail "TryExec or Exec is missing"
[[ "$mimetypes" == *"image/vnd.dxf;"* ]] || fail "MimeType lacks image/vnd.dxf: $mimetypes"
# Every type named must be one the desktop knows, else no file manager asks for it.
if [ -f /usr/share/mime/types ]; then
    IFS=';' read -ra types <<<"$mimetypes"
    for type in "${types[@]}"; do
        grep -qxF "$type" /usr/share/mime/types || fail "shared-mime-info has no type $type"
    done
fi

mkdir -p "$work/bin" "$work/in/with space" "$work/out"
ln -s "$convert" "$work/bin/$tryexec"
export PATH=$work/bin:$PATH
# A desktop session may name its own Qt platform, which a thumbnailer, often run in a sandbox
# without the display, cannot reach: the entry must not depend on it.
export QT_QPA_PLATFORM=xcb
unset DISPLAY WAYLAND_DISPLAY
cd "$work"

thumbnail() { # INPUT OUTPUT SIZE
    local words=() word
    read -ra words <<<"$command"
    for word in "${words[@]}"; do
        word=${word//%s/$3}
        word=${word//%i/$1}
        echo "${word//%o/$2}"
    done | xargs -d '\n' env
}

cp "$example" "in/example.dxf"
cp "$example" "in/with space/drawing.dxf"
head -c 2000 "$example" >in/cut.dxf
: >in/empty.dxf
printf '\x89PNG\r\n\x1a\n' >in/picture.dxf

# Good drawings: input, output (file managers give a temporary name, often without an extension), size.
while read -r input output size; do
    input=${input//+/ }
    find out -mindepth 1 -delete
    thumbnail "$work/in/$input" "$work/out/$output" "$size" 2>out.log || fail "$input at $size: $(cat out.log)"
    read -r width height < <(file "out/$output" | sed -n 's/.*PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1 \2/p') ||
        fail "$input at $size is no PNG: $(file "out/$output")"
    longer=$((width > height ? width : height))
    # The size is a bound: the longer side may fall a pixel short of it, never over.
    ((longer == size || longer == size - 1)) || fail "$input at $size is $width x $height"
    [ "$(ls -A out)" = "$output" ] || fail "$input at $size left other files: $(ls -A out)"
done <<'CASES'
example.dxf thumbnail.png 128
example.dxf .gnome_desktop_thumbnail.XYZ123 256
with+space/drawing.dxf thumb 512
example.dxf small.png 16
CASES

# Drawings that fail: cut short, empty, not DXF at all, missing.
for input in cut.dxf empty.dxf picture.dxf missing.dxf; do
    find out -mindepth 1 -delete
    if thumbnail "$work/in/$input" "$work/out/thumbnail.png" 128 2>out.log; then
        fail "$input gave a thumbnail"
    fi
    [ -s out.log ] || fail "$input failed without a word"
    [ -z "$(ls -A out)" ] || fail "$input left files behind: $(ls -A out)"
done
echo "thumbnailer entry: all cases hold"
