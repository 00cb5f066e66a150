#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks which files scripts/package puts into the source package: in a checkout, the files git
# tracks and nothing a test, an editor or a crash left beside them; in a tree without .git, every
# file but the build folders.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tree=$work/tree
mkdir -p "$tree/scripts" "$tree/tests/e2e" "$tree/debian"
cp "$here/../../scripts/package" "$tree/scripts/"
printf 'x\n' >"$tree/tests/e2e/reference.py"
printf 'x\n' >"$tree/debian/control"
printf 'x\n' >"$tree/gone.txt"
git -C "$tree" init -q
git -C "$tree" add .
git -C "$tree" -c user.name=t -c user.email=t@t commit -q -m tracked
# What a run leaves: Python's byte code, an editor's backup, a core file, a build folder; a
# tracked file changed, one deleted, and a new one never added.
mkdir -p "$tree/tests/e2e/__pycache__" "$tree/build-x"
printf 'pyc\n' >"$tree/tests/e2e/__pycache__/reference.cpython-311.pyc"
printf 'old\n' >"$tree/debian/control~"
printf 'core\n' >"$tree/core"
printf 'o\n' >"$tree/build-x/a.o"
printf 'y\n' >"$tree/tests/e2e/reference.py"
rm "$tree/gone.txt"
printf 'new\n' >"$tree/notes.txt"

listed=$("$tree/scripts/package" --list | sort)
expected=$(printf '%s\n' debian/control scripts/package tests/e2e/reference.py)
[[ "$listed" == "$expected" ]] || fail "in a checkout the source takes:
$listed
and not only the tracked files:
$expected"
echo "ok: in a checkout the source package takes the tracked files only"

rm -rf "$tree/.git"
listed=$("$tree/scripts/package" --list | sort)
expected=$(printf '%s\n' core debian/control debian/control~ notes.txt scripts/package \
    tests/e2e/__pycache__/reference.cpython-311.pyc tests/e2e/reference.py)
[[ "$listed" == "$expected" ]] || fail "in a tree without .git the source takes:
$listed
and not every file but the build folders:
$expected"
echo "ok: a tree without .git is taken as it is, but for its build folders"
