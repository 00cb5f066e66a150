#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program in a real X server under a real address-space limit: 8 MiB of text is
# pasted, then the limit is lowered to what the process holds plus 80 MiB, room for the
# conversion's own copies of the text but not for Qt's document of the result. Konvertera must
# show the error box instead of ending the program; after the box is closed the program goes on
# and ends with exit code 0.
# Usage: memory.sh PATH-TO-VRIDOMAT
set -euo pipefail

program=$1
source "$(dirname "$0")/lib.sh"
in_own_x_server "$@"
unset QT_QPA_PLATFORM

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

windows() { xdotool search --onlyvisible --name '^Vridomat$' 2>/dev/null | wc -l; }
shown() { [[ $(windows) -eq $1 ]]; }
wait_for "the window did not appear" find_window
wait_for "the window did not take the focus" focused

resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
before=$(resident_kib)

# 8 MiB of text in lines of 64 characters.
text=$(mktemp)
trap 'kill "$pid" 2>/dev/null || true; rm -f "$text"' EXIT
(yes 'Smörgåsbord är gott och en rad till som fyller ut sextiofyra.' || true) |
    head -c 8388608 > "$text"
xclip -selection clipboard -in < "$text"
xdotool key --clearmodifiers alt+i

# The pasted text is in the box once the process holds at least its two bytes a character, and
# the paste is over once what it holds stops growing.
pasted() { (($(resident_kib) > before + 16384)); }
wait_for "the paste never arrived" pasted
last=0
settled() {
    local now
    now=$(resident_kib)
    ((now == last)) && return 0
    last=$now
    return 1
}
wait_for "the paste never settled" settled

held=$(awk '/^VmSize:/ { print $2 }' "/proc/$pid/status")
prlimit --pid "$pid" --as=$(((held + 81920) * 1024)):
xdotool key --clearmodifiers alt+k
wait_for "Konvertera under the limit showed no error box" shown 2
kill -0 "$pid" 2>/dev/null || fail "the program ended under the memory limit"

prlimit --pid "$pid" --as=unlimited:
xdotool key --clearmodifiers Return
wait_for "the error box did not close" shown 1
wait_for "the window did not take the focus back" focused
xdotool key --clearmodifiers alt+a
ends_with_zero "Alt+A did not end the program"
echo "PASS: out of memory in Konvertera shown in the error box; the program went on and ended with 0"
