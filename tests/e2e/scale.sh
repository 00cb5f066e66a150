#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program in a real X server of 1024 x 768 at Qt's scale factors 1 and 2. The
# window must keep its size at the scale, and its frame must lie wholly on the screen: at its
# designed place where that fits, moved in where it does not (at 2 the designed place would leave
# the buttons off the screen).
# Usage: scale.sh PATH-TO-VRIDOMAT
set -euo pipefail

program=$1
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=1024x768
in_own_x_server "$@"
unset QT_QPA_PLATFORM

screen_width=1024
screen_height=768

# scale | the window's size | its place, where the designed one fits ("" where it does not)
cases=(
    "1|425x235|192,106"
    "2|850x470|"
)
for row in "${cases[@]}"; do
    IFS='|' read -r scale size place <<<"$row"
    QT_SCALE_FACTOR=$scale "$program" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT
    wait_for "scale $scale: the window did not appear" find_window
    wait_for "scale $scale: the window did not take the focus" focused

    # Without a window manager the frame is the window itself.
    read -r x y width height < <(xwininfo -id "$window" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
    [[ "${width}x$height" == "$size" ]] ||
        fail "scale $scale: the window is ${width}x$height, not $size"
    ((x >= 0 && y >= 0 && x + width <= screen_width && y + height <= screen_height)) ||
        fail "scale $scale: the window at $x,$y (${width}x$height) leaves the screen"
    [[ -z "$place" || "$x,$y" == "$place" ]] ||
        fail "scale $scale: the window is at $x,$y, not at its designed $place"

    press alt+a
    ends_with_zero "scale $scale: Alt+A did not end the program"
    echo "ok: scale $scale: ${width}x$height at $x,$y"
done
trap - EXIT
echo "PASS: the window keeps its size and lies on the screen at scales 1 and 2"
