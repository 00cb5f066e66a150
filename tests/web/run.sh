#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web edition into BUILD-DIR/web-site, brings axe-core, TypeScript and puppeteer-core
# from the npm registry at the versions package-lock.json names, checks the page's scripts'
# types, and tests the page in Debian's headless Chromium (page.py) and its journey in Firefox
# ESR (firefox.mjs).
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
# The page's scripts, each marked // @ts-check, held to their types.
"$build/web-test/node_modules/.bin/tsc" -p "$here/tsconfig.json"
# Debian's own Python, whose site packages hold Selenium; then the journey in Firefox ESR, run
# beside the packages it imports.
status=0
/usr/bin/python3 "$here/page.py" "$build/web-site" \
    "$build/web-test/node_modules/axe-core/axe.min.js" || status=1
cp "$here/firefox.mjs" "$build/web-test/"
node "$build/web-test/firefox.mjs" "$build/web-site" || status=1
exit $status
