#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program in real X servers of 1024 x 768 and 640 x 480 at Qt's scale factors
# from 1 to 2. The window must keep its size at the scale, and its frame must lie wholly on the
# screen: at its designed place where that fits, moved in where it does not (at 2 on 1024 x 768
# the designed place would leave the buttons off the screen; at 1.5 on 640 x 480 the screen's
# size in the window's pixels is rounded half a pixel up).
# Usage: scale.sh PATH-TO-VRIDOMAT
set -euo pipefail

program=$1
source "$(dirname "$0")/lib.sh"

# screen | scale | the window's size | its place, where the designed one fits ("" where not)
cases=(
    "1024x768|1|425x235|192,106"
    "1024x768|1.5|638x353|288,159"
    "1024x768|2|850x470|"
    "640x480|1.25|531x294|"
    "640x480|1.5|638x353|"
)

# Each screen size in an X server of its own, which runs this script again for its rows. The
# program starts there once a row: an X server that resets as its last client leaves refuses
# the next one for a moment, so this one does not reset.
if [[ -z "${VRIDOMAT_E2E_DISPLAY:-}" ]]; then
    for screen in 1024x768 640x480; do
        (E2E_SCREEN=$screen E2E_SERVER_ARGS=-noreset in_own_x_server "$@")
    done
    echo "PASS: the window keeps its size and lies on the screen at every scale"
    exit 0
fi
unset QT_QPA_PLATFORM
read -r screen_width screen_height < <(xwininfo -root |
    awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')

for row in "${cases[@]}"; do
    IFS='|' read -r screen scale size place <<<"$row"
    [[ "$screen" == "${screen_width}x$screen_height" ]] || continue
    QT_SCALE_FACTOR=$scale "$program" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT
    wait_for "$screen at $scale: the window did not appear" find_window
    wait_for "$screen at $scale: the window did not take the focus" focused

    # Without a window manager the frame is the window itself.
    read -r x y width height < <(xwininfo -id "$window" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
    [[ "${width}x$height" == "$size" ]] ||
        fail "$screen at $scale: the window is ${width}x$height, not $size"
    ((x >= 0 && y >= 0 && x + width <= screen_width && y + height <= screen_height)) ||
        fail "$screen at $scale: the window at $x,$y (${width}x$height) leaves the screen"
    [[ -z "$place" || "$x,$y" == "$place" ]] ||
        fail "$screen at $scale: the window is at $x,$y, not at its designed $place"

    press alt+a
    ends_with_zero "$screen at $scale: Alt+A did not end the program"
    trap - EXIT
    echo "ok: $screen at $scale: ${width}x$height at $x,$y"
done
