#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Long paragraphs in the real Windows program under Wine: 100 000 characters of words without a
# line break, and 100 000 characters of one word, are pasted with Alt+I and converted by 3 with
# Alt+K; copied whole from either box (Ctrl+A, Ctrl+C; Alt+O) they must be the text and the
# rule's result (tests/e2e/reference.py), and the first line of the changed text copies as a part
# of it without a line break: the lines the box shows them in are no part of the text; the boxes
# wrap none of those lines themselves, at 96, 144 and 192 dpi. Then the paste and the conversion of
# such a paragraph, and of such a word, timed side by side with the same text in lines of 70
# characters, may take at most four times as long (the box laid a paragraph out in a time that
# grew with the square of its length: 100 times as long and more at this size).
# Usage: long_lines.sh PATH-TO-Vridomat.exe PATH-TO-form_timing.exe PATH-TO-window_states.exe
set -euo pipefail

program=$1
timing=${2:?the path of form_timing.exe}
states=${3:?the path of window_states.exe}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
source "$here/driving.sh"
E2E_SERVER_ARGS=-noreset in_own_x_server "$@"
load_desktop_resources
source "$here/wine_prefix.sh"

make_wine_prefix
work=$(mktemp -d)
trap 'kill "${pid:-}" "${offered:-}" 2>/dev/null || true; remove_wine_prefix; rm -rf "$work"' EXIT
reference=$here/../e2e/reference.py
size=100000
step=3

wine "$program" &
pid=$!
wait_for "the window did not appear" find_window
wait_for "the window did not take the focus" focused

for shape in paragraph word; do
    "$reference" "$shape" "$size" >"$work/text"
    "$reference" "$shape-copied" "$size" "$step" >"$work/expected"
    press alt+t
    offer_file "$work/text"
    press alt+i
    convert_and_select "$step"
    offer "före Kopiera"
    press alt+o
    wait_within 120 "$shape: Alt+O did not take the clipboard" taken
    explain_failure() {
        echo "copied $(wc -c <"$work/copied") bytes, expected $(wc -c <"$work/expected")"
        cmp "$work/copied" "$work/expected" || true
    }
    wait_within 120 "$shape: Kopiera did not copy the rule's result" copied_is_file "$work/expected"
    # The first line of the changed text, Shift+Down from its start.
    press ctrl+Home shift+Down
    offer "före första raden"
    press alt+o
    wait_for "$shape: Kopiera of the first line did not take the clipboard" taken
    first_line_is_a_start() {
        xclip -selection clipboard -out 2>/dev/null >"$work/copied" && [[ -s "$work/copied" ]] &&
            ! grep -q $'\r' "$work/copied" && [[ $(wc -l <"$work/copied") == 0 ]] &&
            cmp -s "$work/copied" <(head -c "$(wc -c <"$work/copied")" "$work/expected")
    }
    explain_failure() { od -c "$work/copied" | head -n 4; }
    wait_for "$shape: the first line did not copy as the start of the result" first_line_is_a_start
    # The boxes show the lines the program hands them, also once the window has moved to
    # monitors of 144 and 192 dpi, where font and width grow alike, and back; the copy is still
    # the result.
    for dpi in 96 144 192 96; do
        wine "$states" dpi "$dpi" || fail "the window did not hear of a move to $dpi dpi"
        wine "$states" lines-kept || fail "$shape: at $dpi dpi a box wraps lines of its own"
    done
    press ctrl+a
    offer "före Kopiera igen"
    press alt+o
    wait_within 120 "$shape: Alt+O after the moves did not take the clipboard" taken
    wait_within 120 "$shape: after the moves Kopiera did not copy the rule's result" \
        copied_is_file "$work/expected"
    # The text to change, copied from its box, is the text pasted.
    xdotool mousemove --window "$window" 170 50 click 1
    offer "före Ctrl+C"
    press ctrl+a ctrl+c
    wait_within 120 "$shape: Ctrl+C did not take the clipboard" taken
    explain_failure() { cmp "$work/copied" "$work/text" || true; }
    wait_within 120 "$shape: the text to change is not the text pasted" copied_is_file "$work/text"
    # Undone and done again, the paste is the text again. Backspace at the start of the third line
    # takes the last character of the second, as at a line the box wrapped itself, and a
    # character typed there is the text's: the copy is the text with that one character changed.
    press ctrl+z ctrl+z
    offer "före Ctrl+C igen"
    press ctrl+a ctrl+c
    wait_within 120 "$shape: Ctrl+C after undo and redo did not take the clipboard" taken
    wait_within 120 "$shape: undone and done again, the paste is not the text" \
        copied_is_file "$work/text"
    press ctrl+Home Down Down Home BackSpace
    # xdotool reads the text it types in the locale's encoding; without a locale it refuses §.
    LC_ALL=C.UTF-8 xdotool type --delay 150 "§"
    offer "före Ctrl+C efter ändringen"
    press ctrl+a ctrl+c
    wait_within 120 "$shape: Ctrl+C after the edit did not take the clipboard" taken
    one_changed_to_section_sign() {
        xclip -selection clipboard -out 2>/dev/null >"$work/copied" &&
            /usr/bin/python3 - "$work/copied" "$work/text" <<'PYTHON'
import sys
copied, text = (open(name, encoding="utf-8", newline="").read() for name in sys.argv[1:3])
changed = [i for i, (a, b) in enumerate(zip(copied, text)) if a != b]
sys.exit(not (len(copied) == len(text) and len(changed) == 1 and copied[changed[0]] == "§"))
PYTHON
    }
    explain_failure() { echo "copied $(wc -c <"$work/copied") bytes of $(wc -c <"$work/text")"; }
    wait_within 120 "$shape: Backspace and § at a line's start did not change one character" \
        one_changed_to_section_sign
    unset -f explain_failure
done

# The paste and the conversion of a paragraph beside the same words in lines, in one run; each
# is timed by form_timing from another program, which waits for the window to carry it out.
seconds() {
    wine "$timing" "$size" "$1" | tr -d '\r' | awk '{ print $3 + $5 }'
}
as_quick_as_lines() {
    local long lines
    long=$(seconds "$1")
    lines=$(seconds "$2")
    echo "paste and conversion of $size characters: $3 ${long} s, in lines ${lines} s"
    awk -v p="$long" -v l="$lines" 'BEGIN { exit !(p <= 4 * l + 0.05) }' ||
        fail "$3 took ${long} s, the same in lines ${lines} s"
}
as_quick_as_lines stycke rader "words in one paragraph"
as_quick_as_lines ord ordrader "one word"

press alt+a
ends_with_zero "Alt+A did not end the program"
echo "PASS: long paragraphs pasted, converted and copied exactly, as quickly as lines"
