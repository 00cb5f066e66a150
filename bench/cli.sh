#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times vridomat-cli on large files beside the tools a Linux user would reach for instead, all
# in one run, and prints the ratios: raw mode against cat, dd and tr on a 256 MiB Windows-1252
# file (also with one core kept busy), UTF-8 mode against an iconv | tr | iconv pipeline on a
# 256 MiB Swedish UTF-8 file, and the peak memory for a 1 GiB input. Usage: bench/cli.sh [MiB]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size_mib=${1:-256}
"$root/scripts/setup" bench
"$root/scripts/build" release >/dev/null
cli="$root/build/cli/vridomat-cli"

work=$(mktemp -d "${TMPDIR:-/var/tmp}/vridomat-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Mostly Swedish prose; none of it shifts onto the bytes Windows-1252 leaves undefined.
paragraph='Det var en gång en liten flicka som bodde i ett rött hus vid sjön. Varje morgon gick hon ner till bryggan och tittade på fåglarna som simmade förbi, medan solen steg över åsen.'
{ yes "$paragraph" || true; } | head -c "$((size_mib << 20))" > "$work/text.utf8"
iconv -f UTF-8 -t CP1252 "$work/text.utf8" > "$work/text.cp1252"

# Step 3 as a byte mapping for tr: 33-252 move up by 3, 253-255 wrap around to 0-2.
tr_map=("\\041-\\374\\375-\\377" "\\044-\\377\\000-\\002")

# cat copies file to file inside the kernel (copy_file_range), so the bytes never come up to it;
# dd, like vridomat-cli, reads them into its own buffer and writes them out again.
# Each run writes a new file: the last run's output is removed and the dirty pages flushed
# before it, so no run pays for another's writing, nor for the shell emptying a large file,
# which is not the programs' work and only adds noise. Raw mode stands within a few hundredths
# of dd, closer than a shared machine drifts in the time hyperfine takes over one command's
# runs: these are timed in turns, a run of each per round (bench/in_turns.py). The times
# compared are medians, which one slow run does not move.
fresh="rm -f '$work/out'; sync"
"$root/bench/in_turns.py" --prepare "$fresh" --runs 31 --csv "$work/raw.csv" \
    cat "cat '$work/text.cp1252' > '$work/out'" \
    "dd bs=256K" "dd if='$work/text.cp1252' bs=256K status=none > '$work/out'" \
    "vridomat-cli >" "'$cli' --rå -s 3 '$work/text.cp1252' > '$work/out'" \
    tr "tr '${tr_map[0]}' '${tr_map[1]}' < '$work/text.cp1252' > '$work/out'"

# The same with another program keeping one of the two cores busy: raw mode reads, shifts and
# writes on one thread, so it should keep its distance to dd.
yes > /dev/null &
busy=$!
"$root/bench/in_turns.py" --prepare "$fresh" --runs 31 --csv "$work/raw-busy.csv" \
    cat "cat '$work/text.cp1252' > '$work/out'" \
    "dd bs=256K" "dd if='$work/text.cp1252' bs=256K status=none > '$work/out'" \
    "vridomat-cli >" "'$cli' --rå -s 3 '$work/text.cp1252' > '$work/out'"
kill "$busy"

# UTF-8 mode reads a file once, checking as it shifts, when the output is a file that can be cut
# back; into a pipe a file this large is checked first and read again.
hyperfine --prepare "$fresh" --warmup 1 --runs 20 --export-csv "$work/utf8.csv" \
    -n "raw mode" "'$cli' --rå -s 3 '$work/text.utf8' > '$work/out'" \
    -n "UTF-8 mode" "'$cli' -s 3 '$work/text.utf8' > '$work/out'" \
    -n "UTF-8 to a pipe" "'$cli' -s 3 '$work/text.utf8' | cat > '$work/out'" \
    -n iconv-tr-iconv "iconv -f UTF-8 -t CP1252 '$work/text.utf8' | tr '${tr_map[0]}' '${tr_map[1]}' | iconv -f CP1252 -t UTF-8 > '$work/out'"

# Texts in scripts that Windows-1252 has no letters for stay as they are: a run of them needs
# only a check, and should cost about what Swedish does, and no more than iconv's conversion.
declare -A other_scripts=(
    [cyrillic]='Съешь же ещё этих мягких французских булок, да выпей же чаю. '
    [cjk]='日本語のテキストを変換します。中文文本。한국어 텍스트. '
    [emoji]='😀🎉🚀 👍🏽 ✨ 🎈🎂 '
)
scripts_runs=(-n "Swedish" "'$cli' -s 3 '$work/text.utf8' > '$work/out'")
for script in cyrillic cjk emoji; do
    { yes "${other_scripts[$script]}" || true; } | head -c "$((size_mib << 20))" |
        { iconv -f UTF-8 -t UTF-8 -c || true; } > "$work/$script.utf8"
    scripts_runs+=(-n "$script" "'$cli' -s 3 '$work/$script.utf8' > '$work/out'"
                   -n "iconv $script" "iconv -f UTF-8 -t UTF-16LE '$work/$script.utf8' > '$work/out'")
done
hyperfine --prepare "$fresh" --warmup 1 --runs 10 --export-csv "$work/scripts.csv" \
    "${scripts_runs[@]}"

# -o onto an existing file flushes the new text to disk before the rename; onto a new name
# nothing is replaced, so nothing is flushed.
hyperfine --prepare "sync; rm -f '$work/new'" --warmup 1 --runs 10 --export-csv "$work/flush.csv" \
    -n "new file" "'$cli' --rå -s 3 -o '$work/new' '$work/text.cp1252'" \
    -n "replacing a file" "'$cli' --rå -s 3 -o '$work/out' '$work/text.cp1252'"

# The median time of each command, over the first command's.
ratios() {
    awk -F, 'NR == 2 { base = $4 } NR > 1 { printf "  %-16s %8.3f s  %5.2fx\n", $1, $4, $4 / base }' "$1"
}
echo
echo "Raw mode, ${size_mib} MiB, time relative to cat:"
ratios "$work/raw.csv"
echo "Raw mode with one core kept busy, time relative to cat:"
ratios "$work/raw-busy.csv"
echo "UTF-8 mode, ${size_mib} MiB of Swedish text, time relative to raw mode:"
ratios "$work/utf8.csv"
echo "UTF-8 mode, ${size_mib} MiB of other scripts, time relative to Swedish:"
ratios "$work/scripts.csv"
echo "Flush before rename, ${size_mib} MiB, time relative to writing a new file:"
ratios "$work/flush.csv"

for _ in 1 2 3 4; do cat "$work/text.utf8"; done > "$work/big.utf8"
echo "Peak resident memory for a $((4 * size_mib)) MiB input:"
for mode in --rå --steg=3; do
    kib=$(command time -f %M "$cli" "$mode" -o "$work/out" "$work/big.utf8" 2>&1 >/dev/null)
    printf '  %-18s %6d KiB\n' "file $mode" "$kib"
    kib=$(cat "$work/big.utf8" | command time -f %M "$cli" "$mode" 2>&1 >/dev/null)
    printf '  %-18s %6d KiB\n' "pipe $mode" "$kib"
done
