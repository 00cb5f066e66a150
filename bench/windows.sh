#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Klistra in and Konvertera of 1, 10 and 50 MB in the Windows program under Wine, beside the
# Linux window on the same machine in the same run, and the Windows program's peak memory at
# each size; then a paragraph of words and a word without a space beside the same in lines. A benchmark, never a test: it reports, it sets no limit.
# Usage: bench/windows.sh [WINDOWS-BUILD [LINUX-BUILD]], after scripts/windows and scripts/test;
# by default build-windows and build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
windows_build=$(realpath "${1:-$root/build-windows}")
linux_build=$(realpath "${2:-$root/build}")
source "$root/tests/e2e/lib.sh"
# As a desktop session has them: see load_desktop_resources.
E2E_SERVER_ARGS=-noreset in_own_x_server "$@"
load_desktop_resources
source "$root/tests/windows/wine_prefix.sh"
make_wine_prefix
trap 'remove_wine_prefix' EXIT

echo "Windows program under Wine (seconds; peak memory of the program)"
for size in ${SIZES:-1000000 10000000 50000000}; do
    wine "$windows_build/windows/Vridomat.exe" &
    wait_for "the window did not appear" find_window
    timing=$(wine "$windows_build/bench/windows/form_timing.exe" "$size" | tr -d '\r')
    program=$(pgrep -f 'Vridomat.exe' | head -n 1)
    peak=$(awk '/VmHWM/ {printf "%d MB", $2 / 1024}' "/proc/$program/status")
    echo "  $timing, $peak"
    wineserver --kill
    wait || true
done

# A long paragraph and a long word beside the same text in lines, side by side: the box's own
# wrapping of a paragraph took time with the square of its length.
echo "Windows program under Wine, 100 000 characters (seconds)"
for shape in stycke rader ord ordrader; do
    wine "$windows_build/windows/Vridomat.exe" &
    wait_for "the window did not appear" find_window
    echo "  $shape: $(wine "$windows_build/bench/windows/form_timing.exe" 100000 "$shape" | tr -d '\r')"
    wineserver --kill
    wait || true
done

echo "Linux window, offscreen (seconds per round)"
"$linux_build/bench/bench_form" --benchmark_filter='BM_(Klistrain|Konvertera)/[0-9]{7,}' \
    --benchmark_format=console 2>/dev/null | grep '^BM_'
