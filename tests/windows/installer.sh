#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows installer silently under Wine in a fresh prefix: the program, its licence
# and a Start-menu entry must be in place, and the uninstaller must remove them again.
# Usage: installer.sh PATH-TO-Vridomat-VERSION-setup.exe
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

wine "$setup" /S
wait_for "the installer did not put the program and its Start-menu entry in place" installed
cmp -s "$folder/Vridomat.exe" "$(dirname "$setup")/windows/Vridomat.exe" ||
    fail "the installed program is not the one built"

wine "$folder/Avinstallera.exe" /S
wait_for "the uninstaller did not remove the program and its Start-menu entry" removed
echo "PASS: installed silently with a Start-menu entry, and removed again"
