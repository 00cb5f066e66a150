#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A text of ten million characters, in short lines of every Windows-1252 character and some
# beyond it, is pasted into the real Windows program under Wine with Alt+I, converted by -7 with
# Alt+K and copied whole with Alt+O; the copy must be the rule's result (tests/e2e/reference.py).
# While the paste runs, the pointer over the window shows the wait cursor, and the usual one after.
# Wine's text box takes about a minute over it on an idle machine: the deadlines are generous,
# as this shows that a large text gets through whole, not how fast.
# Usage: large_text.sh PATH-TO-Vridomat.exe
set -euo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
source "$here/driving.sh"
E2E_SERVER_ARGS=-noreset in_own_x_server "$@"
load_desktop_resources
source "$here/wine_prefix.sh"

make_wine_prefix
work=$(mktemp -d)
trap 'kill "${pid:-}" "${offered:-}" 2>/dev/null || true; remove_wine_prefix; rm -rf "$work"' EXIT
size=10000000
step=-7
reference=$here/../e2e/reference.py
"$reference" long "$size" >"$work/text"
"$reference" long-copied "$size" "$step" >"$work/expected"

wine "$program" &
pid=$!
wait_for "the window did not appear" find_window
wait_for "the window did not take the focus" focused

# The pointer rests on Töm textrutor, where it is an arrow until the work begins.
cursor_image=$here/cursor_image.py
xdotool mousemove --window "$window" 280 204
cursor_settled() {
    idle=$("$cursor_image") && [[ "$("$cursor_image")" == "$idle" ]]
}
wait_for "the pointer's picture did not settle" cursor_settled
cursor_is_not() { [[ "$("$cursor_image")" != "$1" ]]; }
cursor_is() { [[ "$("$cursor_image")" == "$1" ]]; }

# The text stays on offer until the program's copy takes the clipboard over. The keys wait in
# the program's queue until the paste is over.
offer_file "$work/text"
press alt+i
wait_for "the pointer did not show the wait cursor while the text was pasted" cursor_is_not "$idle"
convert_and_select "$step"
press alt+o
# Ten minutes for the paste, the conversion and the copy, and two to read the copy.
WAIT_FOR_TRIES=12000 wait_for "Alt+O did not take the clipboard" taken
explain_failure() {
    echo "copied $(wc -c <"$work/copied") bytes, expected $(wc -c <"$work/expected")"
    cmp "$work/copied" "$work/expected" || true
}
WAIT_FOR_TRIES=2400 wait_for "the clipboard does not hold the rule's result for the whole text" \
    copied_is_file "$work/expected"
unset -f explain_failure
xdotool mousemove --window "$window" 280 204
wait_for "the wait cursor stayed after the work" cursor_is "$idle"

press alt+a
ends_with_zero "Alt+A did not end the program"
echo "PASS: ten million characters pasted, converted by $step and copied whole under Wine"
