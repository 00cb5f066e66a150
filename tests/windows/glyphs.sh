#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The changed text shows control characters as their pictures, and those must be drawn, not left
# as the empty box of a missing glyph. Windows draws what the window's font lacks from the fonts
# linked to it, Segoe UI Symbol among them; Wine's prefix has none, so FreeSans from Debian is
# linked where Windows would have that font. Two controls are pasted and converted in turn and
# the changed-text box photographed each time: the two pictures must differ from each other and
# from the empty box. Without a linked font that has them, both pictures are the same empty
# box. Usage: glyphs.sh PATH-TO-Vridomat.exe
set -euo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
in_own_x_server "$@"
source "$here/wine_prefix.sh"

make_wine_prefix
work=$(mktemp -d)
trap 'kill "${pid:-}" "${offered:-}" 2>/dev/null || true; remove_wine_prefix; rm -rf "$work"' EXIT
cp /usr/share/fonts/truetype/freefont/FreeSans.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v 'Microsoft Sans Serif' /t REG_MULTI_SZ /d 'FreeSans.ttf,FreeSans' /f >/dev/null 2>&1
wineserver --wait

wine "$program" &
pid=$!
wait_for "the window did not appear" find_window
wait_for "the window did not take the focus" focused

offer() {
    printf '%s' "$1" | xclip -quiet -selection clipboard -in >/dev/null 2>&1 &
    offered=$!
}
# The inside of the changed-text box, at its place in the design (16, 112; 313 x 57), as PNG.
photograph() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    /usr/bin/python3 -c '
import sys
from PIL import ImageGrab
x, y = int(sys.argv[1]), int(sys.argv[2])
ImageGrab.grab(bbox=(x + 19, y + 115, x + 326, y + 166)).save(sys.argv[3])' "$X" "$Y" "$1"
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
press() { xdotool key --clearmodifiers --delay 150 "$@"; }
# Töm textrutor, then the control pasted and converted.
press alt+t
photograph_when_settled /dev/null "$work/empty.png"
shows() {
    press alt+t
    offer "$1"
    press alt+i alt+k
    photograph_when_settled "$work/empty.png" "$work/$2.png"
}
shows $'a\x01' start-of-heading
shows $'a\x06' acknowledge
cmp -s "$work/start-of-heading.png" "$work/acknowledge.png" &&
    fail "the pictures of U+0001 and U+0006 look alike: drawn as the empty box of a missing glyph"
xdotool key --clearmodifiers alt+a
ends_with_zero "Alt+A did not end the program"
echo "PASS: control pictures drawn from the linked font, each its own"
