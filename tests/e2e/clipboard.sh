#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program in a real X server: checks --help and --version, the window's icon and
# WM_CLASS as window managers and docks read them, Shift+F10's context menu, pastes a two-line Swedish text from the system clipboard with Alt+I, converts it with
# Alt+K, copies the selected result with Alt+O and reads the clipboard back with xclip. Then
# pastes every Windows-1252 character and some beyond it, converts with every step from -10 to 10
# typed into the step box, copies each result and holds it to the rule (tests/e2e/reference.py),
# and carries a lone CR through as itself.
# Alt+A must end the program with exit code 0.
# Usage: clipboard.sh PATH-TO-VRIDOMAT
set -euo pipefail

program=$1
here=$(dirname "$0")
source "$here/lib.sh"
in_own_x_server "$@"
unset QT_QPA_PLATFORM

help=$("$program" --help) || fail "--help did not end with exit code 0"
[[ "$help" == "Användning: vridomat "* ]] || fail "--help says: ${help:0:200}"
version=$("$program" --version) || fail "--version did not end with exit code 0"
[[ "$version" =~ ^vridomat\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version says: $version"

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

wait_for "the window did not appear" find_window
wait_for "the window did not take the focus" focused

# Every size the package installs, so that a high-dpi task switcher shows the icon sharp.
icon=$(xprop -len 1000000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u)
for size in 16 22 24 32 48 64 128 256; do
    [[ "$icon" == *"Icon ($size x $size)"* ]] ||
        fail "the window carries no $size x $size icon, only: ${icon//$'\n'/ }"
done
# Docks tie a window to its menu entry by the class part of WM_CLASS.
wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
entry_class=$(sed -n 's/^StartupWMClass=//p' "$here/../../packaging/se.vridomat.vridomat.desktop")
[[ -n "$wm_class" && "$wm_class" == "$entry_class" ]] ||
    fail "WM_CLASS '$wm_class' does not match the menu entry's StartupWMClass '$entry_class'"

# Shift+F10 opens the input box's context menu, a window of the program's own, as the Menu key
# does, and the step box's.
program_windows() {
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l
}
windows_before=$(program_windows)
menu_shown() { [[ $(program_windows) -gt $windows_before ]]; }
menu_closed() { [[ $(program_windows) -eq $windows_before ]]; }
press shift+F10
wait_for "Shift+F10 opened no context menu" menu_shown
press Escape
wait_for "Escape did not close the context menu" menu_closed
# And the step box's, reached with Tab as a keyboard user does.
for _ in 1 2 3 4 5; do press Tab; done
press shift+F10
wait_for "Shift+F10 in the step box opened no context menu" menu_shown
press Escape
wait_for "Escape did not close the step box's context menu" menu_closed
for _ in 1 2 3 4 5; do press shift+Tab; done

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

# A lone CR is a control like any other: it stays in the text, shown as ␍, and is copied as
# itself (Qt's box made it a line break); a lone LF ends a line, copied as LF.
press alt+t
printf 'a\rb\nc' | xclip -selection clipboard -in
press alt+i
click 176 203
press ctrl+a
xdotool type -- 1
press alt+k
click 170 140
press ctrl+a
press alt+o
printf 'b\rc\nd' >"$work/expected"
wait_for "a lone CR was not kept through Klistra in, Konvertera and Kopiera" \
    copied_is_file "$work/expected"

press alt+a
ends_with_zero "Alt+A did not end the program"
trap 'rm -rf "$work"' EXIT
echo "PASS: icon shown, pasted, converted by every step to the rule, copied and ended through" \
    "the real X clipboard"
