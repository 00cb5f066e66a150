#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program in a real X server: checks the window's icon as window managers read
# it, pastes a two-line Swedish text from the system clipboard with Alt+I, converts it with Alt+K, copies the selected result with Alt+O, reads the
# clipboard back with xclip and ends the program with Alt+A, which must exit with code 0.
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

press alt+a
ends_with_zero "Alt+A did not end the program"
trap - EXIT
echo "PASS: icon shown, pasted, converted, copied and ended through the real X clipboard"
