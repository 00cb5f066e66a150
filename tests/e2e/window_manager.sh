#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program under real window managers (openbox, IceWM, xfwm4), each in an X server
# of its own, at Qt's scale factors on a 1024 x 768 and a 640 x 480 screen. The window manager's
# frame must lie on the screen with the window: at the designed place where that fits, moved in
# where it does not (where only the window fits, its title bar at least). Where the window cannot fit at all (640 x 480 at 2) it is made smaller, and
# Avsluta, its farthest button, must still be reached with the mouse. A fullscreen or maximise
# asked of the window manager is refused, and the window must stay where it was.
# Usage: window_manager.sh PATH-TO-VRIDOMAT
set -euo pipefail

program=$1
source "$(dirname "$0")/lib.sh"

# screen | scale | what is asked of the window once it stands
cases=(
    "1024x768|1|fullscreen maximise"
    "1024x768|2|"
    "640x480|1.5|"
    "640x480|2|reach"
)

# Each window manager and screen in an X server of its own, on a session bus of its own (xfwm4
# reads its settings over it), which runs this script again for its rows.
if [[ -z "${VRIDOMAT_E2E_DISPLAY:-}" ]]; then
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
    E2E_WRAPPER=(dbus-run-session --)
    for wm in openbox icewm xfwm4; do
        for screen in 1024x768 640x480; do
            (E2E_WM=$wm E2E_SCREEN=$screen E2E_SERVER_ARGS=-noreset in_own_x_server "$@")
        done
    done
    echo "PASS: under openbox, IceWM and xfwm4 the window and its frame stay on the screen and" \
        "in place"
    exit 0
fi
unset QT_QPA_PLATFORM
wm=$E2E_WM
work=$(mktemp -d)
pid=
trap 'kill "$pid" "$wm_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
case $wm in
openbox) openbox >"$work/wm.log" 2>&1 & ;;
icewm) icewm >"$work/wm.log" 2>&1 & ;;
xfwm4) xfwm4 --compositor=off >"$work/wm.log" 2>&1 & ;;
esac
wm_pid=$!
explain_failure() {
    echo "the window's inside is at ${x:-?},${y:-?}; the window manager said:"
    tail -n 5 "$work/wm.log"
}
# Running once it has said so and has said what it leaves to windows, which a loaded machine may
# see a moment later than the first.
wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q ' = '
}
wait_for "$wm did not start" wm_running

read -r screen_width screen_height < <(xwininfo -root |
    awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')
# What the window manager leaves to windows (IceWM keeps a task bar): left, top, width, height.
read -r room_x room_y room_width room_height < <(xprop -root _NET_WORKAREA |
    sed -n 's/.*= \([0-9]*\), \([0-9]*\), \([0-9]*\), \([0-9]*\).*/\1 \2 \3 \4/p')

# The window's inside ($x, $y, $width, $height) and its frame ($frame_x, ... ) as X shows them.
read_geometry() {
    read -r x y width height < <(xwininfo -id "$window" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
    local left right top bottom
    IFS=', ' read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= //p')
    [[ -n "$bottom" ]] || return 1
    frame_x=$((x - left)) frame_y=$((y - top))
    frame_width=$((width + left + right)) frame_height=$((height + top + bottom))
}

# The window lies on the screen with the title bar above it, and so does the frame's every
# border where the frame fits on the screen. At a fractional scale Qt rounds the frame to its own
# pixels: an edge may stand one pixel over.
frame_on_screen() {
    read_geometry || return 1
    local slack=$1
    local right=$((room_x + room_width + slack)) bottom=$((room_y + room_height + slack))
    ((x >= room_x - slack && x + width <= right && frame_y >= room_y - slack &&
        y + height <= bottom)) || return 1
    ((frame_width > room_width || (frame_x >= room_x - slack && frame_x + frame_width <= right))) &&
        ((frame_height > room_height || frame_y + frame_height <= bottom))
}
title_on_screen() {
    read_geometry && ((frame_y >= room_y && frame_y < y && x >= room_x && x + width <= room_x + room_width))
}
at_designed_place() { read_geometry && [[ "$frame_x,$frame_y" == "192,106" ]]; }
at() { read_geometry && [[ "$x,$y" == "$1" ]]; }
in_state() { xprop -id "$window" _NET_WM_STATE | grep -q "$1"; }
not_in_state() { ! in_state "$1"; }

# Asks the window manager for a state, then for "above", which it takes after the first: once
# the window is above, the state has been dealt with.
ask_state() {
    wmctrl -i -r "$window" -b "add,$1"
    wmctrl -i -r "$window" -b add,above
    wait_for "$wm at $scale: the window manager never took the request after '$1'" \
        in_state _NET_WM_STATE_ABOVE
}

for row in "${cases[@]}"; do
    IFS='|' read -r screen scale asked <<<"$row"
    [[ "$screen" == "${screen_width}x$screen_height" ]] || continue
    QT_SCALE_FACTOR=$scale "$program" &
    pid=$!
    wait_for "$wm, $screen at $scale: the window did not appear" find_window
    slack=0
    [[ "$scale" == *.* ]] && slack=1
    if [[ "$asked" == reach ]]; then
        # xfwm4 moves a window as large as the screen a few pixels down by itself; what counts
        # here is its title bar, and Avsluta clicked below.
        wait_for "$wm, $screen at $scale: the title bar is not on the screen" title_on_screen
    else
        wait_for "$wm, $screen at $scale: the window and its frame do not lie on the screen" \
            frame_on_screen "$slack"
    fi
    if [[ "$scale" == 1 ]]; then
        wait_for "$wm at 1: the frame is at $frame_x,$frame_y, not at its designed 192,106" \
            at_designed_place
    fi
    place="$x,$y"
    for state in $asked; do
        case $state in
        fullscreen) atom=FULLSCREEN ;;
        maximise) atom=MAXIMIZED_VERT state=maximized_vert,maximized_horz ;;
        reach) continue ;;
        esac
        ask_state "$state"
        wait_for "$wm: the window did not refuse $state" not_in_state "_NET_WM_STATE_$atom"
        wait_for "$wm: after $state the window did not come back to where it was, $place" \
            at "$place"
        wmctrl -i -r "$window" -b remove,above
    done
    if [[ "$asked" == reach ]]; then
        # Scrolled to its end with the wheel over each scroll bar, the window shows Avsluta at
        # its bottom right corner, beside scroll bars of about 16 pixels a scale.
        read_geometry
        bar=$((16 * ${scale%.*}))
        xdotool mousemove $((x + width - bar / 2)) $((y + height / 2)) click --repeat 30 5
        xdotool mousemove $((x + width / 2)) $((y + height - bar / 2)) click --repeat 30 5
        xdotool mousemove $((x + width - bar - 97)) $((y + height - bar - 61)) click 1
        ends_with_zero "$wm, $screen at $scale: Avsluta could not be clicked"
    else
        wait_for "the window did not take the focus" focused
        press alt+a
        ends_with_zero "$wm, $screen at $scale: Alt+A did not end the program"
    fi
    echo "ok: $wm, $screen at $scale: ${width}x$height in a frame at $frame_x,$frame_y" \
        "(${frame_width}x$frame_height)"
done
