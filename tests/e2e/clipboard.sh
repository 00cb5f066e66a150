#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program in a real X server: checks the window's icon as window managers read
# it, pastes a two-line Swedish text from the system clipboard with Alt+I, converts it with
# Alt+K, copies the selected result with Alt+O and reads the clipboard back with xclip. Then
# pastes every Windows-1252 character and some beyond it, converts with every step from -10 to 10
# typed into the step box, copies each result and holds it to the rule (tests/e2e/reference.py).
# Alt+A must end the program with exit code 0.
# Usage: clipboard.sh PATH-TO-VRIDOMAT
set -euo pipefail

program=$1
source "$(dirname "$0")/lib.sh"
in_own_x_server "$@"
unset QT_QPA_PLATFORM

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

wait_for "the window did not appear" find_window
wait_for "the window did not take the focus" focused

icon=$(xprop -id "$window" _NET_WM_ICON)
[[ "$icon" == *"Icon (32 x 32)"* ]] || fail "the window carries no 32 x 32 icon: ${icon:0:200}"

press() {
    xdotool key --clearmodifiers "$1"
}

printf 'Smörgåsbord är gott\nRad två: ÅÄÖ' | xclip -selection clipboard -in
press alt+i
press alt+k
press Tab      # into the output box
press ctrl+a   # select the whole result
press alt+o

expected=$'Tn÷shætcpse ås hpuu\nSbe uwæ; ÆÅ×'
copied_is_expected() {
    copied=$(xclip -selection clipboard -out 2>/dev/null) && [[ "$copied" == "$expected" ]]
}
wait_for "clipboard holds '${copied:-}', expected '$expected'" copied_is_expected

reference=$(dirname "$0")/reference.py
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
}
copied_is_file() {
    xclip -selection clipboard -out 2>/dev/null >"$work/copied" && cmp -s "$work/copied" "$1"
}
press alt+t
"$reference" text | xclip -selection clipboard -in
press alt+i
for step in $(seq -10 10); do
    click 176 203 # the step box, left of its arrows
    press ctrl+a
    xdotool type -- "$step"
    press alt+k
    click 170 140 # the changed text
    press ctrl+a
    press alt+o
    "$reference" copied "$step" >"$work/expected"
    explain_failure() {
        cmp "$work/copied" "$work/expected" || true
        diff <(od -An -c "$work/copied") <(od -An -c "$work/expected") | head -n 6 || true
    }
    wait_for "step $step: the clipboard does not hold the rule's result" \
        copied_is_file "$work/expected"
done
unset -f explain_failure

press alt+a
ends_with_zero "Alt+A did not end the program"
trap 'rm -rf "$work"' EXIT
echo "PASS: icon shown, pasted, converted by every step to the rule, copied and ended through" \
    "the real X clipboard"
