#!/usr/bin/env bash
# Drives the real program in a real X server: pastes a two-line Swedish text from the system
# clipboard with Alt+I, converts it with Alt+K, copies the selected result with Alt+O, reads the
# clipboard back with xclip and ends the program with Alt+A, which must exit with code 0.
# Usage: clipboard.sh PATH-TO-VRIDOMAT
set -euo pipefail

program=$1
if [[ -z "${VRIDOMAT_E2E_DISPLAY:-}" ]]; then
    exec env VRIDOMAT_E2E_DISPLAY=1 xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" \
        "$0" "$@"
fi
unset QT_QPA_PLATFORM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^Vridomat$' 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || fail "the window did not appear"
# Without a window manager nothing gives the new window the focus.
xdotool windowfocus --sync "$window"
sleep 0.5

press() {
    xdotool key --clearmodifiers "$1"
    sleep 0.3
}

printf 'Smörgåsbord är gott\nRad två: ÅÄÖ' | xclip -selection clipboard -in
press alt+i
press alt+k
press Tab      # into the output box
press ctrl+a   # select the whole result
press alt+o

copied=$(xclip -selection clipboard -out)
expected=$'Tn÷shætcpse ås hpuu\nSbe uwæ; ÆÅ×'
[[ "$copied" == "$expected" ]] || fail "clipboard holds '$copied', expected '$expected'"

press alt+a
for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "Alt+A did not end the program"
status=0
wait "$pid" || status=$?
trap - EXIT
[[ $status -eq 0 ]] || fail "the program ended with exit code $status"
echo "PASS: pasted, converted, copied and ended through the real X clipboard"
