#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition into BUILD-DIR/web-site, brings axe-core from the npm registry at the
# version package-lock.json names, and tests the page in Debian's headless Chromium (page.py).
# Usage: run.sh BUILD-DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)

"$here/../../scripts/web" build "$build/web-site" >"$build/web-build.log" 2>&1 || {
    tail -n 30 "$build/web-build.log"
    exit 1
}
mkdir -p "$build/web-test"
cp "$here/package.json" "$here/package-lock.json" "$build/web-test/"
(cd "$build/web-test" && npm ci --no-audit --no-fund --loglevel=error)
# Debian's own Python, whose site packages hold Selenium.
exec /usr/bin/python3 "$here/page.py" "$build/web-site" \
    "$build/web-test/node_modules/axe-core/axe.min.js"
