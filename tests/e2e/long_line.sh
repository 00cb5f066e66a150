#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program in a real X server with one line of a million characters that holds no
# place to break it: Klistra in, Konvertera and Kopiera must carry it through whole and to the
# rule (tests/e2e/reference.py) within a generous deadline, and so must a key typed at its end
# and the conversion after. Alt+A must end the program with exit code 0.
# Usage: long_line.sh PATH-TO-VRIDOMAT
set -euo pipefail

program=$1
here=$(dirname "$0")
source "$here/lib.sh"
in_own_x_server "$@"
unset QT_QPA_PLATFORM

size=1000000
step=1
# A minute for each round trip: the window is done in a few seconds, and word wrap of a line
# this long took one and a half minutes.
deadline=60

work=$(mktemp -d)
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

wait_for "the window did not appear" find_window
wait_for "the window did not take the focus" focused

copied_is_expected() {
    xclip -selection clipboard -out 2>/dev/null >"$work/copied" &&
        cmp -s "$work/copied" "$work/expected"
}
explain_failure() {
    echo "the clipboard holds $(wc -c <"$work/copied") bytes, the rule's result" \
        "$(wc -c <"$work/expected") bytes"
    cmp "$work/copied" "$work/expected" || true
}

"$here/reference.py" word "$size" | xclip -selection clipboard -in
"$here/reference.py" word-copied "$size" "$step" >"$work/expected"
press alt+i
press alt+k
press Tab    # into the output box
press ctrl+a # select the whole result
press alt+o
wait_within "$deadline" "the pasted line was not converted and copied within $deadline s" \
    copied_is_expected

press shift+Tab # back into the input box
press ctrl+End
xdotool type -- "xy"
"$here/reference.py" word-copied "$size" "$step" xy >"$work/expected"
press alt+k
press Tab
press ctrl+a
press alt+o
wait_within "$deadline" \
    "the line with two keys typed was not converted and copied within $deadline s" \
    copied_is_expected
unset -f explain_failure

press alt+a
ends_with_zero "Alt+A did not end the program"
echo "PASS: a line of $size characters without a place to break pasted, typed into, converted" \
    "and copied whole through the real X clipboard"
