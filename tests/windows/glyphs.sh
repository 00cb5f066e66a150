#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The changed text shows control characters as their pictures, and those must be drawn, not left
# as the empty box of a missing glyph; so must emoji in either box. Windows draws what the
# window's font lacks from fallback fonts, Segoe UI Symbol and Segoe UI Emoji among them, and
# keeps the window's font for the rest. The prefix gets a window font that lacks those characters
# as Microsoft Sans Serif does, whatever fonts the machine has: Wine's Tahoma stands in for it.
# Wine draws a box's text through its Uniscribe, which takes the fallback font for a script from
# its registry: Symbola from Debian there, for Latin (where the control pictures belong) and for
# the emoji. The window's font must stay Tahoma. Two controls are pasted and converted in turn
# and the changed-text box photographed each time, then two emoji pasted and the text box
# photographed: each pair of pictures must differ. Without a fallback font that has them, both
# are the same empty box. Last, a combining accent must be drawn over its letter.
# Usage: glyphs.sh PATH-TO-Vridomat.exe PATH-TO-font_face.exe
set -euo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
source "$here/driving.sh"
in_own_x_server "$@"
source "$here/wine_prefix.sh"

make_wine_prefix
work=$(mktemp -d)
trap 'kill "${pid:-}" "${offered:-}" 2>/dev/null || true; remove_wine_prefix; rm -rf "$work"' EXIT
cp /usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
wine reg add "$fonts\FontSubstitutes" /v 'Microsoft Sans Serif' /t REG_SZ /d Tahoma /f >/dev/null 2>&1
# Uniscribe's scripts by their OpenType tag in hexadecimal: "latn", and 0 for the emoji.
for script in 6e74616c 0; do
    wine reg add 'HKCU\Software\Wine\Uniscribe\Fallback' /v $script /t REG_SZ /d Symbola /f \
        >/dev/null 2>&1
done
wineserver --wait
face=$(wine "${2:?the path of font_face.exe}" 'Microsoft Sans Serif' | tr -d '\r')
[[ $face != Symbola ]] || fail "the window's font is Symbola, which should only fill in for it"

wine "$program" &
pid=$!
# Wine reads the new fonts at the program's first start, which may take a while on a busy machine.
WAIT_FOR_TRIES=1200 wait_for "the window did not appear" find_window
wait_for "the window did not take the focus" focused

# The inside of a box (313 x 57 in the design) whose top is at $box, as PNG: the text box at 24,
# the changed-text box at 112.
box=112
photograph() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    /usr/bin/python3 -c '
import sys
from PIL import ImageGrab
x, y, top = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
ImageGrab.grab(bbox=(x + 19, y + top + 3, x + 326, y + top + 54)).save(sys.argv[4])' \
        "$X" "$Y" "$box" "$1"
}
# Photographs the box until two photographs in a row agree and differ from $1 (a photograph, or
# none), and keeps the last as $2: Wine repaints the box a moment after a change.
settled() {
    photograph "$work/now.png"
    if cmp -s "$work/now.png" "$work/last.png" && ! cmp -s "$work/now.png" "$1"; then
        return 0
    fi
    mv "$work/now.png" "$work/last.png"
    return 1
}
photograph_when_settled() {
    rm -f "$work/last.png"
    wait_for "the box did not settle for $2" settled "$1"
    mv "$work/last.png" "$2"
}
# Töm textrutor, then the control pasted and converted.
press alt+t
photograph_when_settled /dev/null "$work/empty.png"
shows() {
    press alt+t
    offer "$1"
    press alt+i "${@:3}"
    photograph_when_settled "$work/empty.png" "$work/$2.png"
}
shows $'a\x01' start-of-heading alt+k
shows $'a\x06' acknowledge alt+k
cmp -s "$work/start-of-heading.png" "$work/acknowledge.png" &&
    fail "the pictures of U+0001 and U+0006 look alike: drawn as the empty box of a missing glyph"
box=24
press alt+t
photograph_when_settled /dev/null "$work/empty.png"
shows 'a😀' grinning-face
shows 'a🚀' rocket
cmp -s "$work/grinning-face.png" "$work/rocket.png" &&
    fail "😀 and 🚀 look alike: drawn as the empty boxes of missing glyphs"
# A combining accent is drawn over its letter: it adds ink, but no width.
shows 'ae' plain-e
shows $'ae\xcc\x81' e-with-acute
ink_ends() {
    /usr/bin/python3 -c '
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("L")
print(max((x for x in range(image.width) for y in range(image.height)
           if image.getpixel((x, y)) < 128), default=0))' "$1"
}
plain_end=$(ink_ends "$work/plain-e.png")
accented_end=$(ink_ends "$work/e-with-acute.png")
cmp -s "$work/plain-e.png" "$work/e-with-acute.png" && fail "the combining acute was not drawn"
((accented_end <= plain_end + 2)) ||
    fail "e with a combining acute ends at x=$accented_end, e alone at x=$plain_end: the accent was drawn beside the letter"
xdotool key --clearmodifiers alt+a
ends_with_zero "Alt+A did not end the program"
echo "PASS: control pictures and emoji drawn from the fallback font beside the window's own, each its own; accents over their letters"
