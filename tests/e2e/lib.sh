# SPDX-License-Identifier: GPL-3.0-or-later
# What the end-to-end tests share; they source it. `pid`, once set to the program's process,
# lets a failure say how the program ended.

# Runs the test again in an X server of its own, unless it already runs in one. A test that
# needs more around it (a session bus) names that command in the array E2E_WRAPPER first; one
# that needs a larger screen than 800 x 600 names it in E2E_SCREEN. The server picks a free
# display number itself (-displayfd), so tests run side by side cannot both take one number, as
# they can when each looks for a free one first (xvfb-run's --auto-servernum).
in_own_x_server() {
    [[ -n "${VRIDOMAT_E2E_DISPLAY:-}" ]] && return 0
    local number_file server status=0
    number_file=$(mktemp)
    # shellcheck disable=SC2086 # E2E_SERVER_ARGS holds several arguments
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "${E2E_SCREEN:-800x600}x24" \
        ${E2E_SERVER_ARGS:-} 3>"$number_file" 2>/dev/null &
    server=$!
    for _ in $(seq 400); do
        [[ -s "$number_file" ]] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    [[ -s "$number_file" ]] || { rm -f "$number_file"; echo "FAIL: Xvfb did not start" >&2; exit 1; }
    DISPLAY=:$(<"$number_file") VRIDOMAT_E2E_DISPLAY=1 \
        ${E2E_WRAPPER[@]+"${E2E_WRAPPER[@]}"} "$0" "$@" || status=$?
    rm -f "$number_file"
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    exit "$status"
}

# Gives the X server the resources a desktop session loads (xrdb, or the desktop's settings
# daemon). On a bare server libX11 reads ~/.Xdefaults again at every question Wine asks it about
# the screen's dpi, hundreds of thousands of times for a large text. The server keeps them only
# if it does not reset as its last client leaves: E2E_SERVER_ARGS=-noreset.
load_desktop_resources() {
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t96\n'
}

fail() {
    echo "FAIL: $*" >&2
    if [[ -n "${pid:-}" ]] && ! kill -0 "$pid" 2>/dev/null; then
        local status=0
        wait "$pid" || status=$?
        echo "(the program had ended with exit code $status)" >&2
    fi
    if declare -F explain_failure >/dev/null; then
        explain_failure >&2
    fi
    exit 1
}

# Waits until a command succeeds, polling every 50 ms for up to 20 seconds; fails with the
# message at the deadline.
wait_for() {
    local message=$1
    shift
    # Twenty seconds, or as many twentieths of a second as WAIT_FOR_TRIES says.
    for _ in $(seq "${WAIT_FOR_TRIES:-400}"); do
        "$@" && return 0
        sleep 0.05
    done
    fail "$message"
}

# Waits as wait_for does, but for up to the given number of seconds however long each try takes,
# as a try that reads a large clipboard does.
wait_within() {
    local seconds=$1 message=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < deadline)) || fail "$message"
        sleep 0.05
    done
}

# The shown window titled "Vridomat", in $window. Qt and Wine may also make hidden windows with
# the same title; only the shown one takes the focus.
find_window() {
    window=$(xdotool search --onlyvisible --name '^Vridomat$' 2>/dev/null | head -n 1) &&
        [[ -n "$window" ]]
}

# Gives $window the focus; without a window manager nothing else does.
focused() {
    xdotool windowfocus "$window" 2>/dev/null
    [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$window" ]]
}

# Presses a key or a chord, such as alt+k, in the focused window.
press() {
    xdotool key --clearmodifiers "$1"
}

# True once the program's process has ended.
ended() {
    ! kill -0 "$pid" 2>/dev/null
}

# Waits until the command given (by default: the program has ended) succeeds, failing with the
# message at the deadline, then fails unless the program ended with exit code 0.
ends_with_zero() {
    local message=$1
    shift
    wait_for "$message" "${@:-ended}"
    local status=0
    wait "$pid" || status=$?
    [[ $status -eq 0 ]] || fail "the program ended with exit code $status"
}
