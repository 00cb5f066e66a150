#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows installer under Wine in a fresh prefix. Shown, its licence page must name the
# button it has, and Avbryt must ask before it stops. Run silently into a folder of the user's
# (/D=), it must put the program, its licence and a Start-menu entry there; run again, it must
# install into the same folder, with one entry in Apps & features; given another folder, it must
# move there, leaving no copy behind. The licence is installed with CRLF line ends. While the
# program runs, the installer and the quiet uninstall (the entry's QuietUninstallString, as
# package managers run it) must leave it alone with status 2, and the installer shown on an
# English Windows must ask to close it in words that name no button it does not have. The quiet
# uninstall must then remove the program before it returns, with status 0, and its own file and
# folder a moment after; and the uninstaller run as Apps & features runs it must remove a default
# installation in Program Files. Each uninstall leaves no file behind, in the temporary folder
# neither.
# Usage: installer.sh PATH-TO-Vridomat-VERSION-setup.exe PATH-TO-installer_pages.exe
#                     PATH-TO-quiet_uninstall.exe
set -euo pipefail

setup=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib.sh"
in_own_x_server "$@"
source "$here/wine_prefix.sh"

make_wine_prefix
trap remove_wine_prefix EXIT

chosen="$WINEPREFIX/drive_c/Verktyg/Vridomat"
default="$WINEPREFIX/drive_c/Program Files/Vridomat"
entry="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vridomat.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
installed_in() {
    [[ -f "$1/Vridomat.exe" && -f "$1/LICENSE.txt" && -f "$1/Avinstallera.exe" && -f "$entry" ]]
}
# Apps & features lists every key under the uninstall key that has a DisplayName.
entries() {
    wine reg query "$uninstall_key" /s 2>/dev/null | grep -c 'DisplayName.*Vridomat' || true
}
removed_from() {
    [[ ! -e "$1" && ! -e "$entry" && $(entries) == 0 ]]
}

wine "$setup" &
shown=$!
status=0
wine "${2:?the path of installer_pages.exe}" || status=$?
kill "$shown" 2>/dev/null || true
wineserver --kill
wait "$shown" || true
case $status in
0) ;;
1) fail "the licence page tells to click a button it does not have" ;;
2) fail "the installer's licence page did not show" ;;
3) fail "Avbryt did not ask \"Vill du avbryta installationen?\"" ;;
*) fail "after No to \"Vill du avbryta installationen?\" the installer was gone" ;;
esac

# The files of the prefix outside Windows's own folder, to hold against what an uninstall left.
files_in_prefix() {
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | LC_ALL=C sort)
}
# The user's own folders, which the program is installed into.
mkdir -p "$WINEPREFIX/drive_c/Verktyg" "$WINEPREFIX/drive_c/Annan"
files_in_prefix >"$WINEPREFIX/before"
nothing_left() {
    cmp -s <(files_in_prefix) "$WINEPREFIX/before"
}
explain_leftovers() { diff "$WINEPREFIX/before" <(files_in_prefix) | grep '^>'; }

wine "$setup" /S '/D=C:\Verktyg\Vridomat'
wait_for "the installer did not put the program and its Start-menu entry in C:\\Verktyg" \
    installed_in "$chosen"
cmp -s "$chosen/Vridomat.exe" "$(dirname "$setup")/windows/Vridomat.exe" ||
    fail "the installed program is not the one built"
wine "$setup" /S
[[ ! -e "$default" ]] || fail "installed again, the program went to Program Files as a second copy"
installed_in "$chosen" || fail "installed again, the program is no longer in C:\\Verktyg"
[[ $(entries) == 1 ]] || fail "Apps & features lists Vridomat $(entries) times"

# Installed into another folder, Vridomat moves there: one copy, one entry.
earlier=$chosen
chosen="$WINEPREFIX/drive_c/Annan/Vridomat"
wine "$setup" /S '/D=C:\Annan\Vridomat'
installed_in "$chosen" || fail "installed into C:\Annan, the program is not there"
[[ ! -e "$earlier" ]] ||
    fail "installed into C:\Annan, the copy in C:\Verktyg stayed: $(ls -A "$earlier")"
[[ $(entries) == 1 ]] || fail "moved, Apps & features lists Vridomat $(entries) times"
location=$(wine reg query "$uninstall_key\Vridomat" /v InstallLocation 2>/dev/null || true)
grep -q 'C:\\Annan\\Vridomat' <<<"$location" ||
    fail "moved, the entry in Apps & features does not name C:\Annan\Vridomat"

# The licence as Windows writes a text: every line ends with CRLF, the text as it is otherwise.
license=$here/../../LICENSE
[[ $(grep -c $'\r$' "$chosen/LICENSE.txt") == $(wc -l <"$license") ]] ||
    fail "LICENSE.txt has lines without CRLF"
cmp -s <(tr -d '\r' <"$chosen/LICENSE.txt") "$license" || fail "LICENSE.txt is not the licence"

# While Vridomat runs, neither the installer nor the quiet uninstall touches its files: both stop
# with status 2, and the caller of the quiet uninstall hears it.
wine "$chosen/Vridomat.exe" &
pid=$!
wait_for "the installed program did not start" find_window
stamp=$(stat -c %Y "$chosen/Vridomat.exe")
status=0
wine "$setup" /S || status=$?
[[ $status -eq 2 ]] || fail "the installer ran over a running Vridomat with status $status"
quiet_uninstall=${3:?the path of quiet_uninstall.exe}
status=0
wine "$quiet_uninstall" || status=$?
[[ $status -eq 2 ]] || fail "the quiet uninstall ran over a running Vridomat with status $status"
# Shown on an English Windows, the installer asks to close Vridomat over the system's Retry and
# Cancel, in words that name neither by a Swedish caption; Cancel ends it.
LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 wine "$setup" &
shown=$!
status=0
wine "${2:?the path of installer_pages.exe}" running || status=$?
case $status in
0) ;;
5) fail "the message that Vridomat runs names a button the box does not have" ;;
*) fail "the installer did not say that Vridomat runs" ;;
esac
wait_for "Cancel did not end the installer" eval '! kill -0 "$shown" 2>/dev/null'
installed_in "$chosen" && [[ $(stat -c %Y "$chosen/Vridomat.exe") == "$stamp" && $(entries) == 1 ]] ||
    fail "the program's files or its entry changed while it ran"
xdotool key --window "$window" --clearmodifiers alt+a
ends_with_zero "Alt+A did not end the installed program"

status=0
wine "$quiet_uninstall" || status=$?
[[ $status -eq 0 ]] || fail "the quiet uninstall ended with status $status"
# The uninstaller's own file goes a moment after it ends; all else before.
[[ ! -e "$chosen/Vridomat.exe" && ! -e "$chosen/LICENSE.txt" && ! -e "$entry" && $(entries) == 0 ]] ||
    fail "the quiet uninstall returned before it removed the program, its entries and its licence"
explain_failure() { ls -A "$chosen"; }
wait_for "the quiet uninstall left its folder behind" removed_from "$chosen"
explain_failure() { explain_leftovers; }
wait_for "the quiet uninstall left files behind" nothing_left
unset -f explain_failure

# A default installation, removed as Apps & features does: the uninstaller's own copy does it.
wine "$setup" /S
wait_for "the installer did not put the program in Program Files" installed_in "$default"
wine "$default/Avinstallera.exe" /S
wait_for "the uninstaller did not remove the program and its Start-menu entry" removed_from "$default"
explain_failure() { explain_leftovers; }
wait_for "the uninstaller left files behind" nothing_left
unset -f explain_failure
echo "PASS: asked before cancelling; installed silently into a chosen folder, again there and" \
    "moved, refused to touch a running Vridomat, removed by the quiet uninstall with its status" \
    "and left nothing behind"
