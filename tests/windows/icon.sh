#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The icon inside the Windows program, as Explorer and the taskbar read it: every size from 16 to
# 256 pixels, each in 32-bit colour. Usage: icon.sh PATH-TO-Vridomat.exe
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wrestool --extract --type=14 "$1" > "$work/icon.ico"
found=$(icotool --list "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\) .*--bit-depth=\([0-9]*\).*/\1x\2/p' |
    sort -n | tr '\n' ' ')
expected="16x32 24x32 32x32 48x32 256x32 "
if [[ "$found" != "$expected" ]]; then
    echo "FAIL: the program's icon holds '$found', expected '$expected' (size x bits)" >&2
    exit 1
fi
echo "PASS: the icon holds 16, 24, 32, 48 and 256 px in 32-bit colour"
