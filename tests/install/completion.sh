#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the bash completion of vridomat-cli as bash loads it: registered for the command, every
# option the tool reads offered, and file names where the tool takes files.
# Usage: completion.sh COMPLETION-FILE
set -euo pipefail
completion=$1
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The options as the tool itself reads them, so a new option without its completion fails here.
options=$(grep -o '"--\?[[:alpha:]åäöÅÄÖ-]*"' "$here/../../cli/OptionTable.cpp" | tr -d '"' |
    grep -vx -- '-\|--' | sort -u)
[[ $(wc -l <<<"$options") -ge 15 ]] || fail "read too few options from cli/OptionTable.cpp: $options"

# Completes the words of a command line, the last one being completed, in a fresh bash that has
# sourced only the completion file; prints the offers, one a line, sorted.
complete_words() {
    bash --norc --noprofile -c '
        source "$1"; shift
        registered=$(complete -p vridomat-cli)
        function=$(sed -n "s/.* -F \([^ ]*\) .*/\1/p" <<<"$registered")
        COMP_WORDS=(vridomat-cli "$@")
        COMP_CWORD=$#
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        "$function" vridomat-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' complete "$completion" "$@" | sed '/^$/d' | sort
}

registered=$(bash --norc --noprofile -c 'source "$1" && complete -p vridomat-cli' complete "$completion") ||
    fail "sourcing $completion registers no completion for vridomat-cli"
[[ "$registered" == *" -o default "* ]] || fail "file names are not completed: $registered"
echo "ok: $registered"

# words typed | offers expected
cases=(
    "-|$options"
    "--åt|--återställ"
    "--at|--aterstall"
    "--re|--restore"
    "--r|--ra
--raw
--restore
--rå"
    "--hj|--hjalp
--hjälp"
    "--gissa --åt|--återställ"
    "-s |"
    "--steg -|"
    "-o |"
    "brev|"
    "-- -|"
)
for case in "${cases[@]}"; do
    typed=${case%%|*}
    expected=$(sort <<<"${case#*|}" | sed '/^$/d')
    read -ra words <<<"$typed"
    [[ "$typed" == *" " ]] && words+=("")
    offered=$(complete_words "${words[@]}")
    [[ "$offered" == "$expected" ]] ||
        fail "vridomat-cli $typed<TAB> offers:
$offered
expected:
$expected"
done
echo "ok: the completion offers each of vridomat-cli's ${#cases[@]} cases as expected"
