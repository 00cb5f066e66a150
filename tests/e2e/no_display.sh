#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program where it finds no display: with none named in the environment, with an
# X display that no server answers and with a Wayland display that is not there. Each time it must
# end at once with a non-zero status of its own, not by a signal (no core dump), and say in
# Swedish what is missing, without Qt's advice to reinstall it.
# Usage: no_display.sh PATH-TO-VRIDOMAT
set -euo pipefail

program=$1
source "$(dirname "$0")/lib.sh"

# An empty runtime folder, so that no Wayland compositor's socket is found there by default.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

# A display number that no X server on this machine answers.
free_display=9900
while [[ -e /tmp/.X11-unix/X$free_display || -e /tmp/.X$free_display-lock ]]; do
    free_display=$((free_display + 1))
done

# name | variables unset | variables set | what the message must name
cases=(
    "no display named|DISPLAY WAYLAND_DISPLAY||varken DISPLAY eller WAYLAND_DISPLAY"
    "an X display no server answers|WAYLAND_DISPLAY|DISPLAY=:$free_display|DISPLAY=:$free_display"
    "a Wayland display that is not there|DISPLAY|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=none|WAYLAND_DISPLAY=none"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name unset set named <<<"$row"
    environment=(-u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)
    for variable in $unset; do
        environment+=(-u "$variable")
    done
    # shellcheck disable=SC2206 # a list of assignments
    environment+=(XDG_RUNTIME_DIR="$runtime" $set)
    status=0
    message=$(env "${environment[@]}" timeout 30 "$program" 2>&1 >/dev/null) || status=$?
    ((status != 0)) || fail "$name: the program ended with status 0"
    ((status < 124)) ||
        fail "$name: the program ended with status $status (a signal or the timeout): $message"
    [[ "$message" == *"vridomat: fönstret kan inte visas"*"$named"* ]] ||
        fail "$name: the message does not say what is missing ($named): $message"
    [[ "$message" != *Reinstalling* ]] || fail "$name: Qt's advice to reinstall is shown: $message"
    echo "ok: $name: status $status"
done
echo "PASS: without a display the program says what is missing and ends with a status of its own"
