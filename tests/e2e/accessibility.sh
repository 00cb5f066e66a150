#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program as a screen reader meets it: in a real X server, on its own session bus
# with the AT-SPI bus and registry that at-spi2-core starts there, and reads it through pyatspi,
# the library that Orca itself uses (accessibility.py holds the checks).
# Usage: accessibility.sh PATH-TO-VRIDOMAT
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
E2E_WRAPPER=(dbus-run-session --)
in_own_x_server "$@"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# Qt talks to the AT-SPI bus only when something asks for it; a desktop sets this flag in the
# session, and so does this test's.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

"$1" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
# Debian's own Python, whose site packages hold pyatspi. It ends with Avsluta pressed over AT-SPI.
/usr/bin/python3 "$here/accessibility.py"

ends_with_zero "Avsluta over AT-SPI did not end the program"
trap - EXIT
