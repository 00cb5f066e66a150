#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program natively on Wayland: on weston (its X11 back end, in a real X server),
# through Qt's Wayland plugin. It pastes a Swedish text put on the Wayland clipboard with wl-copy,
# converts it and copies the result, which wl-paste must read back exactly. In between, weston's
# own key bindings maximise the window and make it fullscreen, as a desktop's keys do, and the
# maximise button of the title bar that Qt draws is clicked: the program must survive each,
# return to its own size, and end with exit code 0.
# Usage: wayland.sh PATH-TO-VRIDOMAT
set -euo pipefail

program=$1
source "$(dirname "$0")/lib.sh"
in_own_x_server "$@"

# The client's own messages, without its side of the protocol.
explain_failure() {
    [[ -f "${log:-}" ]] && grep -v "^\[" "$log" | tail -n 40
}

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=vridomat-test
log=$runtime/protocol.log
cleanup() {
    kill "${pid:-}" "${weston:-}" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

weston --backend=x11-backend.so --width=800 --height=600 --socket="$WAYLAND_DISPLAY" \
    --idle-time=0 --log="$runtime/weston.log" &
weston=$!
wait_for "weston did not start" test -S "$runtime/$WAYLAND_DISPLAY"

text=$'Smörgåsbord är gott\nRad två: ÅÄÖ'
expected=$'Tn÷shætcpse ås hpuu\nSbe uwæ; ÆÅ×'
wl-copy -- "$text"

# The client's side of the protocol, which says when the compositor gives it the keyboard and
# which size it gives its window.
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$program" 2> "$log" &
pid=$!
alive() { ! ended; }
focused() { grep -q 'wl_keyboard@[0-9]*\.enter(' "$log"; }
wait_for "the window never got the keyboard" focused

press() {
    alive || fail "the program ended before '$1'"
    xdotool key --clearmodifiers "$1"
}

# What the client last declared as its window's size, title bar included.
last_geometry() { grep -o 'set_window_geometry([^)]*)' "$log" | tail -n 1; }
design=$(last_geometry)
configured_states=0
# The compositor changes the window's state and then the client must return to its own size.
state_refused() {
    alive || fail "the program did not survive $binding"
    local now
    now=$(grep -c 'xdg_toplevel@[0-9]*\.configure(' "$log")
    ((now >= configured_states + 2)) && [[ "$(last_geometry)" == "$design" ]]
}
for binding in super+shift+m super+shift+f; do
    configured_states=$(grep -c 'xdg_toplevel@[0-9]*\.configure(' "$log")
    press "$binding"
    wait_for "after $binding the window did not return to its size ($design)" state_refused
    alive || fail "the program did not survive $binding"
done

# Qt draws the title bar itself here, with a maximise button at a fixed place from its right
# end (18 px buttons, 5 px apart, 8 px from the edge, centred in the 30 px bar). The window's
# place on the screen is weston's choice: the pointer is moved over the screen until the window
# reports it, in its own coordinates, which give the window's corner.
pointer_inside() {
    tail -n +"$1" "$log" | grep -oE 'wl_pointer@[0-9]+\.(enter|motion)\([^)]*\)' | tail -n 1 |
        sed -E 's/.*, ([0-9]+)[.0-9]*, ([0-9]+)[.0-9]*\)$/\1 \2/' || true
}
# Moves the pointer to ($1, $2) and waits a moment for the window to report it at ($3, $4).
reports_pointer_at() {
    local lines
    lines=$(($(wc -l <"$log") + 1))
    xdotool mousemove "$1" "$2"
    for _ in 1 2 3 4 5 6; do
        sleep 0.05
        [[ "$(pointer_inside "$lines")" == "$3 $4" ]] && return 0
    done
    return 1
}
# A place found counts only when a move of a few pixels from it is reported as the same move:
# a window that has just been put back in its place may report the pointer where it was.
found=
for y in 50 150 250 350 450 550; do
    for x in 50 150 250 350 450 550 650 750; do
        lines=$(($(wc -l <"$log") + 1))
        xdotool mousemove "$x" "$y"
        # The window reports the pointer within a moment, or the pointer is elsewhere.
        for _ in 1 2 3 4; do
            sleep 0.05
            inside=$(pointer_inside "$lines")
            [[ -n "$inside" ]] && break
        done
        [[ -n "$inside" ]] || continue
        read -r inside_x inside_y <<<"$inside"
        if reports_pointer_at "$((x + 5))" "$((y + 5))" "$((inside_x + 5))" "$((inside_y + 5))"; then
            found=1
            break 2
        fi
    done
done
[[ -n "$found" ]] || fail "the pointer never reached the window"
width=$(last_geometry | sed -E 's/set_window_geometry\([0-9]+, [0-9]+, ([0-9]+), .*/\1/')
configured_states=$(grep -c 'xdg_toplevel@[0-9]*\.configure(' "$log")
binding="a click on the title bar's maximise button"
asked() { grep -c -- '-> xdg_toplevel@[0-9]*\.set_maximized()' "$log" || true; }
asked_before=$(asked)
xdotool mousemove "$((x - inside_x + width - 40))" "$((y - inside_y + 15))"
# A click that comes before the window has taken the pointer's move is not one on the button;
# it is given again until the window asks for the maximised state, for up to four seconds.
clicked() {
    xdotool click 1
    for _ in $(seq 20); do
        [[ "$(asked)" -gt "$asked_before" ]] && return 0
        sleep 0.05
    done
    return 1
}
for _ in 1 2 3 4; do
    clicked && break
done
[[ "$(asked)" -gt "$asked_before" ]] || fail "the click missed the maximise button"
wait_for "after $binding the window did not return to its size ($design)" state_refused

press alt+i
press alt+k
press Tab    # into the output box
press ctrl+a # select the whole result
press alt+o
copied_is_expected() {
    copied=$(wl-paste --no-newline 2>/dev/null) && [[ "$copied" == "$expected" ]]
}
wait_for "the Wayland clipboard holds '${copied:-}', expected '$expected'" copied_is_expected

# wl-paste takes the keyboard for a moment; Alt+A goes to the window again once it is back.
# Each press is given a second to end the program before the next, so that a slow machine is
# not flooded with key presses.
ended_by_alt_a() {
    alive || return 0
    xdotool key --clearmodifiers alt+a
    for _ in $(seq 20); do
        alive || return 0
        sleep 0.05
    done
    return 1
}
WAIT_FOR_TRIES=30 ends_with_zero "Alt+A did not end the program" ended_by_alt_a
echo "PASS: maximise (keys and button) and fullscreen refused, pasted, converted and copied on Wayland, ended with 0"
