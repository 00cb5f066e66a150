#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the hicolor theme's PNG icons from the icon's one picture, ui/icons/vridomat.svg, the
# picture the Windows icon is drawn from too. Run after changing the picture; needs rsvg-convert
# (scripts/setup icons).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$here/../../ui/icons/vridomat.svg" -o "$here/vridomat-$size.png"
done
