#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real Windows program under Wine in a real X server, by keys and the mouse only, and
# reads the real X clipboard, which Wine bridges: pastes a Swedish text with Alt+I, types an
# out-of-range step that is clamped when the focus leaves the box, converts with Alt+K, copies the
# whole result (Tab, Ctrl+A) with Alt+O, then steps down with a click on an arrow, converts with
# Enter on Konvertera and copies again. Then pastes every Windows-1252 character and some beyond
# it, converts with every step from -10 to 10 typed into the step box, copies each result and
# holds it to the rule (tests/e2e/reference.py); copies with Ctrl+Insert and from a selection that
# ends inside an emoji; shows the characters a box draws as nothing by their codes, keeps lines
# ended by a line feed alone and shows a lone carriage return as ␍; keeps its size when another
# program sizes it; lays itself out again for a new dpi; reads a step text of 71 characters; beeps
# at Enter in the step box, as at a letter; lets a screen reader hear the step change and tell its
# range; gives its boxes Swedish right-click menus; and presses a button by Space. Escape in
# either box, also when it only closes a right-click menu there, leaves the window and both texts;
# a screen reader reads every box's name and the step box as a spin button with arrows "Öka" and
# "Minska" (through oleacc, from inside Wine), arrows drawn by the theme; an arrow held down
# pauses while the pointer is off it; at 144 dpi its icons are those of that dpi.
# Alt+A must end the program with exit code 0. Keys go out 150 ms apart: Wine loses keys that come
# while it moves the focus. Each run uses a fresh Wine prefix.
# Usage: e2e.sh PATH-TO-Vridomat.exe PATH-TO-window_states.exe PATH-TO-screen_reader.exe
#               PATH-TO-spin_theme.exe PATH-TO-value_changes.exe
set -euo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
source "$here/driving.sh"
# Room for the window at 192 dpi.
E2E_SCREEN=1280x1024
in_own_x_server "$@"
source "$here/wine_prefix.sh"

make_wine_prefix

wine "$program" &
pid=$!
work=$(mktemp -d)
stop_helpers() { kill "$pid" "${offered:-}" "${bells:-}" "${listener:-}" 2>/dev/null || true; }
trap 'stop_helpers; remove_wine_prefix; rm -rf "$work"' EXIT

wait_for "the window did not appear" find_window
wait_for "the window did not take the focus" focused
reader=${3:?the path of screen_reader.exe}
# The bells the X server rings, which is Wine's standard beep.
"$here/bells.py" "$work/bells" &
bells=$!
wait_for "the bells of the X server could not be counted" test -s "$work/bells"

# The clipboard's bytes in hexadecimal, for comparing byte for byte.
copied_is() {
    [[ "$(xclip -selection clipboard -out 2>/dev/null | od -An -tx1 | tr -d ' \n')" == "$1" ]]
}
text=$'Smörgåsbord är gott\nRad två: ÅÄÖ'
# The text shifted by 10 and by 9, in UTF-8; with 10, 'ö' becomes the byte 0, copied as ␀.
by10=5d77e290807c71c3af7d6c797c6e20c3ae7c2071797e7e0a5c6b6e207ee282acc3af4420c38fc38ec3a0
by9=5c76c3bf7b70c3ae7c6b787b6d20c3ad7b2070787d7d0a5b6a6d207d7fc3ae4320c38ec38dc39f

offer "$text"
press alt+i
# Tab five times from the text box to the step box, which selects its text; a step beyond the
# range is clamped to 10 when Tab leaves the box for Kopiera.
press Tab Tab Tab Tab Tab
xdotool type --delay 150 "50"
press Tab
press alt+k
# From Kopiera, Tab three times reaches the changed text and selects it all, as Ctrl+A does.
press Tab Tab Tab ctrl+a
offer "före kopieringen"
press alt+o
wait_for "Alt+O did not take the clipboard" taken
wait_for "the clipboard does not hold the text shifted by 10" copied_is "$by10"

# A click on the down arrow (at 201,208 in the window at 96 dpi) steps to 9 on release and puts
# the focus in the step box; Shift+Tab twice reaches Konvertera, which Enter presses, and from
# there Tab six times reaches the changed text again.
xdotool mousemove --window "$window" 201 208 click 1
press shift+Tab shift+Tab Return
press Tab Tab Tab Tab Tab Tab
offer "före andra kopieringen"
press alt+o
wait_for "the second Alt+O did not take the clipboard" taken
wait_for "after a click on the down arrow the clipboard does not hold the text shifted by 9" \
    copied_is "$by9"

reference=$here/../e2e/reference.py
press alt+t
offer "$("$reference" text)"
press alt+i
for step in $(seq -10 10); do
    convert_and_select "$step"
    offer "före steg $step"
    press alt+o
    "$reference" copied "$step" >"$work/expected"
    explain_failure() {
        cmp "$work/copied" "$work/expected" || true
        diff <(od -An -c "$work/copied") <(od -An -c "$work/expected") | head -n 6 || true
    }
    wait_for "step $step: Alt+O did not take the clipboard" taken
    wait_for "step $step: the clipboard does not hold the rule's result" \
        copied_is_file "$work/expected"
done
unset -f explain_failure

# Every way of copying copies the same text: Ctrl+Insert the characters, as Kopiera does, not the
# pictures the box shows; and a selection that ends inside an emoji copies the whole of it.
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
press alt+t
offer $'\xc3\xbf\x01\xc3\xb6\xf0\x9f\x98\x80' # ÿ, U+0001, ö, 😀
press alt+i
convert_and_select 1
offer "före Ctrl+Insert"
press ctrl+Insert
wait_for "Ctrl+Insert did not take the clipboard" taken
shifted=$'\xe2\x90\x80\x01\xc3\xb7\xf0\x9f\x98\x80' # ␀, U+0001, ÷, 😀
wait_for "Ctrl+Insert did not copy the characters themselves" copied_is "$(hex "$shifted")"
press ctrl+Home shift+Right shift+Right shift+Right shift+Right
offer "före halva emojin"
press alt+o
wait_for "Kopiera of half an emoji did not take the clipboard" taken
wait_for "a selection ending inside an emoji did not copy it whole" copied_is "$(hex "$shifted")"

# Characters the box would draw as nothing, U+0081 (€ shifted by 1) and the soft hyphen (¬ shifted
# by 1), show as their codes, as a screen reader reads the box too; Kopiera copies the characters.
press alt+t
offer $'x\xe2\x82\xacx x\xc2\xacx'
press alt+i
convert_and_select 1
# The reader prints each line break as "\r\n", whatever the box holds: the line breaks count.
shown_is() { [[ "$(wine "$reader" changed-text | tr -d '\r')" == "$1" ]]; }
explain_failure() { echo "the box shows: $(wine "$reader" changed-text)"; }
open=$'\xe2\x9f\xa8' close=$'\xe2\x9f\xa9' # ⟨ and ⟩
wait_for "the characters drawn as nothing are not shown by their codes" \
    shown_is "y${open}81${close}y y${open}AD${close}y"
unset -f explain_failure
offer "före de osynliga"
press alt+o
wait_for "Kopiera of the unseen characters did not take the clipboard" taken
wait_for "Kopiera did not copy the unseen characters themselves" \
    copied_is "$(hex $'y\xc2\x81y y\xc2\xady')"

# Lines ended by a line feed alone, as many editors copy them, stay lines in the changed text; a
# lone carriage return shows as ␍ in both boxes. Each is copied as itself.
press alt+t
offer $'rad ett\nrad tva\rrad tre'
press alt+i
convert_and_select 1
cr=$'\xe2\x90\x8d' # ␍
explain_failure() { echo "the box shows: $(wine "$reader" changed-text | od -c | head -n 3)"; }
wait_for "a line feed alone did not end a line of the changed text" \
    shown_is $'sbe fuu\nsbe uwb'"${cr}sbe usf"
unset -f explain_failure
offer "före raderna"
press alt+o
wait_for "Kopiera of the lines did not take the clipboard" taken
wait_for "Kopiera did not copy the line feed and the carriage return as they are" \
    copied_is "$(hex $'sbe fuu\nsbe uwb\rsbe usf')"

# Another program maximises the window, or sizes it with SetWindowPos: it keeps its place and
# size. Minimised and restored, it gives the focus back to the control that had it, the step box
# here.
states=${2:?the path of window_states.exe}
wine "$states" maximise || fail "the window took a maximise asked for by another program"
wine "$states" resize || fail "the window took the size 800 x 600 another program gave it"
xdotool mousemove --window "$window" 176 203 click 1
wine "$states" minimise-restore || fail "after minimise and restore the focus was elsewhere"
# Moved to a monitor of 192 dpi and back, the window lays itself out for each.
wine "$states" dpi-change || fail "the window did not lay itself out again for a new dpi"
# At 144 dpi the title bar shows the icon of 24 px and Alt+Tab the one of 48, as X reads them
# from Wine, not the pictures for 96 dpi enlarged.
icon_sizes() {
    xprop -id "$window" -notype 32c _NET_WM_ICON | /usr/bin/python3 -c '
import sys
values = [int(v) for v in sys.stdin.read().split("=", 1)[1].replace(",", " ").split()]
sizes, at = [], 0
while at + 1 < len(values):
    sizes.append(values[at])
    at += 2 + values[at] * values[at + 1]
print(*sorted(sizes))'
}
icons_are() { [[ "$(icon_sizes 2>/dev/null)" == "$1" ]]; }
wine "$states" dpi 144 || fail "the window did not hear of a move to 144 dpi"
explain_failure() { echo "the icons are $(icon_sizes) px wide"; }
wait_for "at 144 dpi the window's icons are not of 24 and 48 px" icons_are "24 48"
unset -f explain_failure
wine "$states" dpi 96 || fail "the window did not hear of the move back to 96 dpi"

# An arrow held down pauses while the pointer is off it and goes on when it is back. From -10 it
# steps past -8; with the pointer off it for a second and a half, at most a step under way when
# it left is taken; back on the arrow, it steps on.
step_value() { wine "$reader" step-value | tr -d '\r'; }
step_is_at_least() { (($(step_value) >= $1)); }
xdotool mousemove --window "$window" 176 203 click 1
press End shift+Home
xdotool type --delay 150 -- "-10"
xdotool mousemove --window "$window" 201 197 mousedown 1
wait_for "the held up arrow did not step past -8" step_is_at_least -7
xdotool mousemove --window "$window" 201 150
left_at=$(step_value)
paused_until=$((SECONDS + 2))
while ((SECONDS < paused_until)); do
    now=$(step_value)
    ((now <= left_at + 1)) ||
        fail "the held arrow stepped on from $left_at to $now with the pointer off it"
done
xdotool mousemove --window "$window" 201 197
wait_for "the held arrow did not go on stepping when the pointer came back" \
    step_is_at_least $((now + 2))
xdotool mouseup 1

# A step text longer than 63 characters is read whole, as on Linux.
press alt+t
offer "abc"
press alt+i
offer "0000000000000000000000000000000000000000000000000000000000000000000003"
xdotool mousemove --window "$window" 176 203 click 1
press End shift+Home ctrl+v
press alt+k
xdotool mousemove --window "$window" 170 140 click 1
press ctrl+a
offer "före det långa steget"
press alt+o
wait_for "Kopiera after a long step text did not take the clipboard" taken
wait_for "a step text of 71 characters was not read whole" copied_is "$(hex def)"

# Enter in the step box is refused with the standard beep, as a letter is, and changes nothing.
bells_are() { [[ "$(cat "$work/bells")" == "$1" ]]; }
xdotool mousemove --window "$window" 176 203 click 1
rung=$(cat "$work/bells")
press Return
wait_for "Enter in the step box did not beep" bells_are $((rung + 1))
press x
wait_for "a letter in the step box did not beep" bells_are $((rung + 2))

# A screen reader hears the step as it changes, by typing, the Up key and an arrow, as a spin
# button's value (106 is the step box's id).
wine "${5:?the path of value_changes.exe}" >"$work/changes" &
listener=$!
wait_for "no screen reader could listen for changes of value" grep -q ready "$work/changes"
heard() { tr -d '\r' <"$work/changes" | grep -qx "106 $1"; }
explain_failure() { echo "heard: $(tr '\r\n' '  ' <"$work/changes")"; }
press End shift+Home
xdotool type --delay 150 "3"
wait_for "a screen reader did not hear the step typed" heard 3
press Up
wait_for "a screen reader did not hear the step after Up" heard 4
xdotool mousemove --window "$window" 201 197 click 1
wait_for "a screen reader did not hear the step after a click on an arrow" heard 5
unset -f explain_failure
kill "$listener" 2>/dev/null || true

# What a screen reader reads, and the arrows' look, once the keys above are through: Wine may lose
# keys for a while after other programs have talked to the window.
wine "$reader" names || fail "a screen reader does not read the names and roles above"

# The step box's arrows (15 x 22 at 194,192) look as the active theme draws a spin button's, as
# the buttons beside them do (a new Wine prefix has Wine's own theme), not in the classic 3-D look.
wine "${4:?the path of spin_theme.exe}" 15 22 >"$work/themed-arrows.ppm" ||
    fail "no theme is active to draw the arrows with"
arrows_themed() {
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    /usr/bin/python3 -c '
import sys
from PIL import Image, ImageChops, ImageGrab
x, y = int(sys.argv[1]), int(sys.argv[2])
shown = ImageGrab.grab(bbox=(x + 194, y + 192, x + 209, y + 214)).convert("RGB")
themed = Image.open(sys.argv[3]).convert("RGB")
sys.exit(ImageChops.difference(shown, themed).getbbox() is not None)' "$X" "$Y" "$work/themed-arrows.ppm"
}
wait_for "the step box's arrows are not drawn as the theme draws a spin button's" arrows_themed

# Escape in either box does nothing, also when it only closes the box's right-click menu: the
# window stays with both texts, "abc" and "def". Last, as Wine may lose keys for a while after
# its menus.
windows_shown() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
window_stays() { kill -0 "$pid" 2>/dev/null || fail "Escape in the box at $box closed the window"; }
menu_open() { window_stays && (($(windows_shown) > without_menu)); }
menu_closed() { window_stays && (($(windows_shown) == without_menu)); }
for box in "170 50" "170 140"; do
    without_menu=$(windows_shown)
    # shellcheck disable=SC2086 # the box's place is two numbers
    xdotool mousemove --window "$window" $box click 1
    press Escape
    xdotool mousemove --window "$window" $box click 3
    wait_for "the right-click menu of the box at $box did not open" menu_open
    press Escape
    wait_for "Escape did not close the right-click menu of the box at $box" menu_closed
    press Escape
done
window_stays
press ctrl+a
offer "efter Escape"
press alt+o
wait_for "after Escape, Alt+O did not take the clipboard" taken
wait_for "after Escape, the changed text is not \"def\"" copied_is "$(hex def)"
xdotool mousemove --window "$window" 170 50 click 1
press ctrl+a ctrl+c
wait_for "after Escape, the text to change is not \"abc\"" copied_is "$(hex abc)"

# The boxes' right-click menus are the program's own, in Swedish: Klistra in by its letter I
# pastes over the selection, Kopiera by K copies (an English menu has neither letter).
press ctrl+a
offer "klistrat"
without_menu=$(windows_shown)
box="170 50"
xdotool mousemove --window "$window" 170 50 click 3
wait_for "the right-click menu of the text to change did not open" menu_open
press i
wait_for "the menu did not close after Klistra in" menu_closed
offer "före Ctrl+C"
press ctrl+a ctrl+c
wait_for "Ctrl+C after the menu's Klistra in did not take the clipboard" taken
wait_for "the menu's Klistra in did not paste" copied_is "$(hex klistrat)"
xdotool mousemove --window "$window" 170 140 click 1
press ctrl+a
offer "före menyns Kopiera"
box="170 140"
xdotool mousemove --window "$window" 170 140 click 3
wait_for "the right-click menu of the changed text did not open" menu_open
press k
wait_for "the menu's Kopiera did not take the clipboard" taken
wait_for "the menu's Kopiera did not copy the changed text" copied_is "$(hex def)"

# Space on a focused button presses it: Töm textrutor, two Tabs from the text to change, empties
# both boxes.
xdotool mousemove --window "$window" 170 50 click 1
press Tab Tab space
wait_for "Space on Töm textrutor did not empty the changed text" shown_is ""

press alt+a
ends_with_zero "Alt+A did not end the program"
echo "PASS: pasted, clamped, converted, copied, stepped by the arrow and ended under Wine"
