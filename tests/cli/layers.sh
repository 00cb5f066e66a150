#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that vridomat-cli's folders are layers: each includes only its own headers and those of
# the layers below it, so that no include goes round in a cycle.
# Usage: layers.sh CLI-SOURCE-FOLDER
set -euo pipefail
cli=$1

# folder | the folders it may include besides its own
layers=(
    "text|"
    "files|text"
    "stream|files text"
    "guess|"
    "commands|stream files guess text top"
)
status=0
for layer in "${layers[@]}"; do
    folder=${layer%%|*}
    allowed=" $folder ${layer#*|} "
    while IFS=: read -r file included; do
        # The tool's own top (its options and entry) is above every folder; the shared core,
        # named without a folder too, is below them all.
        if [[ "$included" == */* ]]; then
            part=${included%%/*}
        elif [[ -e "$cli/$included" ]]; then
            part=top
        else
            continue
        fi
        if [[ "$allowed" != *" $part "* ]]; then
            echo "FAIL: ${file#"$cli"/} includes $included, above its layer" >&2
            status=1
        fi
    done < <(grep -o '#include "[^"]*"' "$cli/$folder"/*.h "$cli/$folder"/*.cpp |
        sed 's/#include "\(.*\)"$/\1/')
done
[[ $status -eq 0 ]] && echo "ok: text, files, stream, guess and commands include no layer above their own"
exit $status
