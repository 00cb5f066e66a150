#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program with a real screen reader, Orca, on their own session bus in a real X
# server, and reads what Orca says from its debug log (it speaks to no one here): each command
# run from the keyboard must be heard, and the same command twice heard twice, though nothing on
# the screen changes where the user is; a NUL in the text must be read as a character.
# Usage: screen_reader.sh PATH-TO-VRIDOMAT
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
# Orca refuses to start while any other Orca of the same user runs (it asks pgrep), a desktop's
# or another test's.
if [[ -z "${VRIDOMAT_E2E_DISPLAY:-}" ]] && pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: another Orca of this user is running, beside which Orca does not start"
    exit 77
fi
E2E_WRAPPER=(dbus-run-session --)
in_own_x_server "$@"
unset QT_QPA_PLATFORM
work=$(mktemp -d)
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work} HOME=$work
# Qt talks to the AT-SPI bus only when something asks for it; a desktop sets this flag in the
# session, and so does this test's.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

"$1" &
pid=$!
# Orca is waited for once ended, so that no trace of it is left for the next Orca to find.
stop_orca() {
    [[ -n "${orca:-}" ]] || return 0
    kill "$orca" 2>/dev/null || true
    wait "$orca" 2>/dev/null || true
}
trap 'kill "$pid" 2>/dev/null || true; stop_orca; rm -rf "$work"' EXIT
wait_for "the window did not appear" find_window
wait_for "the window did not take the focus" focused

# Orca with settings of its own and no speech: it logs what it would say.
orca --user-prefs "$work/orca" --disable speech --disable braille --disable splash-window \
    --disable main-window --debug-file "$work/orca.log" \
    >"$work/orca.out" 2>&1 &
orca=$!
spoken() { grep -ao "SPEECH OUTPUT: '.*'" "$work/orca.log" 2>/dev/null || true; }
# Orca writes its log through a buffer of some kilobytes: until the line looked for is there,
# every tenth try presses Shift, which changes nothing in the window, and Orca logs the key at
# length.
tries=0
said() {
    [[ $(spoken | grep -cF -- "$1") -ge ${2:-1} ]] && return 0
    ((++tries % 10 == 0)) && xdotool key shift
    return 1
}
explain_failure() { echo "Orca said:" && spoken | grep -v "'left shift '" | tail -n 8; }
# Orca has found the window once it speaks the box that has the focus.
wait_for "Orca never spoke the text box" said "Text som skall ändras"

# key | what is heard | how many times by then
rows=(
    "alt+k|Texten är konverterad.|1"
    "alt+k|Texten är konverterad.|2"
    "alt+o|Ingenting är markerat i Ändrad text.|1"
    "alt+t|Textrutorna är tömda.|1"
)
for row in "${rows[@]}"; do
    IFS='|' read -r key message times <<<"$row"
    press "$key"
    wait_for "$key was not heard as '$message' (time $times)" said "$message" "$times"
done
echo abc | xclip -selection clipboard -in
press alt+i
wait_for "Klistra in was not heard" said "Inklistrat."
press alt+k
press Tab # into the output box, which holds the result
wait_for "Orca did not read the result" said "bcd"
press shift+End
wait_for "Orca did not read the selection" said "bcd" 2
press alt+o
wait_for "Kopiera of a selection was not heard" said "Kopierat."

# A NUL in the text is read as a character of its own, as the lower box shows it, not as the
# end of the line: stepping onto it, Orca says ␀.
press shift+Tab # back into the input box
press alt+t
printf 'ab\0cd ef' | xclip -selection clipboard -in
press alt+i
wait_for "the NUL's line was not pasted" said "Inklistrat." 2
press Home
press Right
press Right
wait_for "Orca did not read the NUL as a character" said "'␀'"

press alt+a
ends_with_zero "Alt+A did not end the program"
echo "PASS: Orca heard Konvertera (twice), Kopiera, Klistra in and Töm textrutor, and read a NUL"
