#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times vridomat-cli beside dd, all in one run and in turns (bench/in_turns.py), on every core
# and on two (taskset -c 0,1), file to file and pipe to pipe, and prints the ratios it is held
# to: raw mode against dd bs=256K; UTF-8 mode on Swedish against raw mode on the same text in
# Windows-1252; Polish, Cyrillic, Chinese and emoji against Swedish. Then --kontroll beside a
# shift, the flush before -o's rename, and the peak memory for the largest input.
# Usage: bench/cli.sh [MiB ...] (256 and 1024 by default); VRIDOMAT_CLI names another build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(256 1024)
runs=${RUNS:-11}
"$root/scripts/setup" bench
"$root/scripts/build" release >/dev/null
cli=${VRIDOMAT_CLI:-$root/build/cli/vridomat-cli}

work=$(mktemp -d "${TMPDIR:-/var/tmp}/vridomat-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Prose in each script; none of it shifts by 3 onto the bytes Windows-1252 leaves undefined.
declare -A prose=(
    [Swedish]='Det var en gång en liten flicka som bodde i ett rött hus vid sjön. Varje morgon gick hon ner till bryggan och tittade på fåglarna som simmade förbi, medan solen steg över åsen.'
    [Polish]='Zażółć gęślą jaźń. Pchnąć w tę łódź jeża lub ośm skrzyń fig. Któż by pomyślał, że ta książka będzie tak dobra?'
    [Cyrillic]='Съешь же ещё этих мягких французских булок, да выпей же чаю. '
    [Chinese]='日本語のテキストを変換します。中文文本。한국어 텍스트. '
    [emoji]='😀🎉🚀 👍🏽 ✨ 🎈🎂 '
)
scripts=(Swedish Polish Cyrillic Chinese emoji)

# Each run writes a new file: the last run's output is removed and the dirty pages flushed
# before it, so that no run pays for another's writing.
fresh="rm -f '$work/out'; sync"

# One configuration in turns: dd, raw mode, then each script in UTF-8 mode, file to file or
# pipe to pipe (cat on both sides), on the cores given.
run_turns() {
    local csv=$1 route=$2 cores=$3
    local -a commands=()
    add() {
        local name=$1 input=$2 program=$3
        if [[ $route == file ]]; then
            commands+=("$name" "$program < '$input' > '$work/out'")
        else
            commands+=("$name" "cat '$input' | $program | cat > '$work/out'")
        fi
    }
    add dd "$work/Swedish.cp1252" "dd bs=256K status=none"
    add raw "$work/Swedish.cp1252" "'$cli' --rå -s 3"
    for script in "${scripts[@]}"; do
        add "$script" "$work/$script.utf8" "'$cli' -s 3"
    done
    taskset -c "$cores" "$root/bench/in_turns.py" --prepare "$fresh" --runs "$runs" --csv "$csv" \
        "${commands[@]}"
}

# The medians, with raw mode over dd, Swedish over raw mode and every other script over Swedish.
ratios() {
    awk -F, 'NR > 1 { median[$1] = $4; order[NR] = $1 }
        END {
            printf "  dd %.3f s, raw %.3f s = %.2fx dd, Swedish %.3f s = %.2fx raw;",
                median["dd"], median["raw"], median["raw"] / median["dd"],
                median["Swedish"], median["Swedish"] / median["raw"]
            for (i = 5; i in order; ++i) {
                printf " %s %.2fx", order[i], median[order[i]] / median["Swedish"]
            }
            print ""
        }' "$1"
}

all_cores="0-$(($(nproc) - 1))"
for size in "${sizes[@]}"; do
    for script in "${scripts[@]}"; do
        { yes "${prose[$script]}" || true; } | head -c "$((size << 20))" |
            { iconv -f UTF-8 -t UTF-8 -c 2>/dev/null || true; } > "$work/$script.utf8"
    done
    iconv -f UTF-8 -t CP1252 "$work/Swedish.utf8" > "$work/Swedish.cp1252"
    for cores in "$all_cores" 0,1; do
        for route in file pipe; do
            run_turns "$work/$size-$cores-$route.csv" "$route" "$cores"
            echo "$size MiB, $route to $route, cores $cores (medians of $runs runs in turns):"
            ratios "$work/$size-$cores-$route.csv"
        done
    done
done

# --kontroll reads as a shift does, and should cost no more.
"$root/bench/in_turns.py" --prepare "$fresh" --runs "$runs" --csv "$work/check.csv" \
    shift "'$cli' -s 3 '$work/Swedish.utf8' > '$work/out'" \
    check "'$cli' --kontroll -s 3 '$work/Swedish.utf8' > /dev/null"
echo "--kontroll beside the shift, ${sizes[-1]} MiB of Swedish:"
awk -F, 'NR == 2 { base = $4 } NR > 1 { printf "  %-10s %.3f s  %.2fx\n", $1, $4, $4 / base }' \
    "$work/check.csv"

# Each instruction set's fast path beside the plain reader (VRIDOMAT_KERNELS), file to file:
# a wider set stays only while it earns a tenth or more over the narrower one.
sets=(scalar)
case $(uname -m) in
x86_64 | i?86)
    sets+=(sse2)
    grep -qw avx2 /proc/cpuinfo && sets+=(avx2)
    grep -qw avx512bw /proc/cpuinfo && sets+=(avx512)
    ;;
aarch64) sets+=(neon) ;;
*) sets+=(generic) ;;
esac
for script in Swedish Chinese; do
    commands=()
    for set in "${sets[@]}"; do
        commands+=("$set" "VRIDOMAT_KERNELS=$set '$cli' -s 3 '$work/$script.utf8' > '$work/out'")
    done
    "$root/bench/in_turns.py" --prepare "$fresh" --runs "$runs" --csv "$work/sets-$script.csv" \
        "${commands[@]}"
    echo "Each instruction set, ${sizes[-1]} MiB of $script, file to file, over the one before it:"
    awk -F, 'NR > 1 { printf "  %-8s %.3f s", $1, $4; if (NR > 2) printf "  %.2fx", $4 / last
        print ""; last = $4 }' "$work/sets-$script.csv"
done

# -o onto an existing file flushes the new text to disk before the rename; onto a new name
# nothing is replaced, so nothing is flushed.
"$root/bench/in_turns.py" --prepare "sync; rm -f '$work/new'" --runs "$runs" \
    --csv "$work/flush.csv" \
    "new file" "'$cli' --rå -s 3 -o '$work/new' '$work/Swedish.cp1252'" \
    "replacing a file" "'$cli' --rå -s 3 -o '$work/out' '$work/Swedish.cp1252'"
echo "-o onto a new file and onto an existing one, ${sizes[-1]} MiB:"
awk -F, 'NR == 2 { base = $4 } NR > 1 { printf "  %-16s %.3f s  %.2fx\n", $1, $4, $4 / base }' \
    "$work/flush.csv"

echo "Peak resident memory for ${sizes[-1]} MiB:"
for mode in raw UTF-8; do
    options=(-s 3)
    [[ $mode == raw ]] && options+=(--rå)
    kib=$(command time -f %M "$cli" "${options[@]}" -o "$work/out" "$work/Swedish.utf8" 2>&1 >/dev/null)
    printf '  %-12s %6d KiB\n' "file, $mode" "$kib"
    kib=$(cat "$work/Swedish.utf8" | command time -f %M "$cli" "${options[@]}" 2>&1 >/dev/null)
    printf '  %-12s %6d KiB\n' "pipe, $mode" "$kib"
done
