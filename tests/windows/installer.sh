#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows installer under Wine in a fresh prefix. Shown, its licence page must name the
# button it has. Run silently, it must put the program, its licence and a Start-menu entry in
# place; while the program runs, installer and uninstaller must leave it alone with status 2;
# and the uninstaller must then remove everything.
# Usage: installer.sh PATH-TO-Vridomat-VERSION-setup.exe PATH-TO-licence_page.exe
set -euo pipefail

setup=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
in_own_x_server "$@"
source "$here/wine_prefix.sh"

make_wine_prefix
trap remove_wine_prefix EXIT

folder="$WINEPREFIX/drive_c/Program Files/Vridomat"
entry="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vridomat.lnk"
installed() {
    [[ -f "$folder/Vridomat.exe" && -f "$folder/LICENSE.txt" && -f "$folder/Avinstallera.exe" &&
        -f "$entry" ]]
}
removed() { [[ ! -e "$folder" && ! -e "$entry" ]]; }

wine "$setup" &
shown=$!
status=0
wine "${2:?the path of licence_page.exe}" || status=$?
kill "$shown" 2>/dev/null || true
wineserver --kill
wait "$shown" || true
[[ $status -ne 2 ]] || fail "the installer's licence page did not show"
[[ $status -eq 0 ]] || fail "the licence page tells to click a button it does not have"

wine "$setup" /S
wait_for "the installer did not put the program and its Start-menu entry in place" installed
cmp -s "$folder/Vridomat.exe" "$(dirname "$setup")/windows/Vridomat.exe" ||
    fail "the installed program is not the one built"

# While Vridomat runs, neither the installer nor the uninstaller (run in place, so that its status
# is its own; NSIS takes that folder only without spaces or quotes, hence its short name) touches
# its files: both stop with status 2.
wine "$folder/Vridomat.exe" &
pid=$!
wait_for "the installed program did not start" find_window
stamp=$(stat -c %Y "$folder/Vridomat.exe")
status=0
wine "$setup" /S || status=$?
[[ $status -eq 2 ]] || fail "the installer ran over a running Vridomat with status $status"
status=0
wine "$folder/Avinstallera.exe" /S '_?=C:\PROGRA~1\Vridomat' || status=$?
[[ $status -eq 2 ]] || fail "the uninstaller ran over a running Vridomat with status $status"
installed && [[ $(stat -c %Y "$folder/Vridomat.exe") == "$stamp" ]] ||
    fail "the program's files changed while it ran"
xdotool key --window "$window" --clearmodifiers alt+a
ends_with_zero "Alt+A did not end the installed program"

wine "$folder/Avinstallera.exe" /S
wait_for "the uninstaller did not remove the program and its Start-menu entry" removed
echo "PASS: installed silently with a Start-menu entry, refused to touch a running Vridomat," \
    "and removed again"
