# SPDX-License-Identifier: GPL-3.0-or-later
# Keys and the clipboard as the Windows tests use them; they source it after tests/e2e/lib.sh.

# Keys go out 150 ms apart: Wine loses keys that come while it moves the focus.
press() {
    xdotool key --clearmodifiers --delay 150 "$@"
}

# The clipboard is held by an xclip of the test until the program takes it: a text given, or the
# contents of a file.
offer() {
    printf '%s' "$1" | xclip -quiet -selection clipboard -in >/dev/null 2>&1 &
    offered=$!
}
offer_file() {
    xclip -quiet -selection clipboard -in "$1" >/dev/null 2>&1 &
    offered=$!
}
taken() { ! kill -0 "$offered" 2>/dev/null; }

# The program's copy is read back until it is complete; Wine hands the text over with a delay.
copied_is_file() {
    xclip -selection clipboard -out 2>/dev/null >"$work/copied" && cmp -s "$work/copied" "$1"
}

# Types a step into the step box, left of its arrows, over its whole text; converts with Alt+K;
# then selects the whole changed text with Ctrl+A. The places are those at 96 dpi.
convert_and_select() {
    xdotool mousemove --window "$window" 176 203 click 1
    press End shift+Home
    xdotool type --delay 150 -- "$1"
    press alt+k
    xdotool mousemove --window "$window" 170 140 click 1
    press ctrl+a
}
