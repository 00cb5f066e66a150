#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program left alone with a huge text: the CPU it takes over a few seconds with the
# caret blinking in the input box, a Tab out and back included, for one line of 4 MB of words and
# for the same words in lines of ten, one after the other in one X server. The long line must
# cost no more than the short ones do: each caret blink and each move of the focus once laid the
# whole line out again. The first drawing of the text, which lays it out once, is left out.
# Usage: idle.sh PATH-TO-VRIDOMAT
set -euo pipefail

program=$1
here=$(dirname "$0")
source "$here/lib.sh"
in_own_x_server "$@"
unset QT_QPA_PLATFORM

size=4000000
# The first drawing is over within this many seconds; over the next three the caret blinks
# several times.
settling=2
measured=3
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=

# The words of "abcdefghi " over and over, as one line and in lines of ten words.
python3 - "$size" "$work" <<'PY'
import sys
size, work = int(sys.argv[1]), sys.argv[2]
words = ("abcdefghi " * (size // 10))[:-1].split(" ")
open(f"{work}/line", "w").write(" ".join(words))
open(f"{work}/lines", "w").write("\n".join(" ".join(words[i:i + 10])
                                           for i in range(0, len(words), 10)))
PY

# Ticks of CPU, user and system, that the program has taken.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

# The input box holds the whole text once selecting all of it and copying gives it back.
copied_is() {
    xclip -selection clipboard -out 2>/dev/null >"$work/copied" && cmp -s "$work/copied" "$1"
}

# Starts the program, pastes the text, leaves the caret at its end, and writes the ticks the
# program takes over the measured seconds, with a Tab out of the box and back, to $work/ticks.
measure_idle() {
    local text=$1
    "$program" &
    pid=$!
    wait_for "the window did not appear" find_window
    wait_for "the window did not take the focus" focused
    xclip -selection clipboard -in <"$text"
    press alt+i
    press ctrl+a
    press ctrl+c
    wait_within 60 "the pasted text did not come back through the clipboard" copied_is "$text"
    press ctrl+End
    # Measuring, not waiting: the CPU taken while the caret blinks, the two keys included.
    sleep "$settling"
    local before
    before=$(ticks)
    press Tab
    press shift+Tab
    sleep "$measured"
    echo $(($(ticks) - before)) >"$work/ticks"
    press alt+a
    ends_with_zero "Alt+A did not end the program"
}

measure_idle "$work/line"
line_ticks=$(<"$work/ticks")
measure_idle "$work/lines"
lines_ticks=$(<"$work/ticks")
hz=$(getconf CLK_TCK)
echo "over $measured s idle: one line $line_ticks ticks, in lines $lines_ticks ticks ($hz a second)"
# Twice what the short lines take, and a tenth of a second besides for the noise of a loaded
# machine; laying the line out at every blink took over ten times that.
((line_ticks <= 2 * lines_ticks + hz / 10)) ||
    fail "idle with one line of $size characters took $line_ticks ticks in $measured s," \
        "with the same words in lines $lines_ticks"
echo "PASS: one line of $size characters costs no more while idle than the same words in lines"
