#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs into a staging folder and checks what lands there: the files, the desktop entry and
# metainfo, the manual pages against the programs' --help, the bash completion and the icons.
# Usage: check.sh BUILD-DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

icon_sizes="16 22 24 32 48 64 128 256"
expected_files="usr/bin/vridomat
usr/bin/vridomat-cli
usr/share/applications/se.vridomat.vridomat.desktop
usr/share/bash-completion/completions/vridomat-cli
usr/share/doc/vridomat/copyright
$(for size in $icon_sizes; do echo "usr/share/icons/hicolor/${size}x$size/apps/vridomat.png"; done)
usr/share/icons/hicolor/scalable/apps/vridomat.svg
usr/share/man/man1/vridomat-cli.1
usr/share/man/man1/vridomat.1
usr/share/metainfo/se.vridomat.vridomat.metainfo.xml"

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
installed=$(cd "$stage/root" && find . -type f | sed 's|^\./||' | sort)
[[ "$installed" == "$(sort <<<"$expected_files")" ]] || fail "installed files differ:
$installed"
desktop-file-validate "$stage/root/usr/share/applications/se.vridomat.vridomat.desktop"
appstreamcli validate --pedantic --no-net "$stage/root/usr/share/metainfo/se.vridomat.vridomat.metainfo.xml"
version=$("$stage/root/usr/bin/vridomat-cli" --version)
[[ "$version" == "vridomat-cli "* ]] || fail "installed vridomat-cli says '$version'"
echo "ok: staged install holds the expected files and a working vridomat-cli"

# Each page renders without a warning on a UTF-8 terminal and on a plain ASCII one, and names
# every option its program's --help lists (Qt's -platform too).
for page in vridomat vridomat-cli; do
    for locale in C.UTF-8 C; do
        warnings=$(env -u LANG -u LANGUAGE LC_ALL=$locale MANWIDTH=80 man --warnings -l \
            "$stage/root/usr/share/man/man1/$page.1" 2>&1 >/dev/null)
        [[ -z "$warnings" ]] || fail "man page $page.1 under LC_ALL=$locale: $warnings"
    done
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$stage/root/usr/share/man/man1/$page.1" 2>/dev/null)
    options=$("$stage/root/usr/bin/$page" --help |
        grep -oE '(^|[ ,(\[])--?[[:alpha:]åäö][[:alpha:]åäö-]*' | sed 's/^[ ,(\[]//' | sort -u)
    [[ -n "$options" ]] || fail "$page --help lists no options"
    for option in $options; do
        grep -qE -- "(^|[^[:alnum:]-])$option([^[:alnum:]-]|$)" <<<"$text" ||
            fail "man page $page.1 does not name $option, which $page --help lists"
    done
    echo "ok: $page.1 renders cleanly in UTF-8 and ASCII and names ${options//$'\n'/ }"
done

"$here/completion.sh" "$stage/root/usr/share/bash-completion/completions/vridomat-cli"

# Every size a desktop asks the hicolor theme for, at that size; the scalable picture draws its
# letters as outlines, so it looks the same whatever fonts the system has.
for size in $icon_sizes; do
    picture=$(file -b "$stage/root/usr/share/icons/hicolor/${size}x$size/apps/vridomat.png")
    [[ "$picture" == "PNG image data, $size x $size,"* ]] ||
        fail "the ${size}x$size icon is $picture"
done
! grep -q '<text' "$stage/root/usr/share/icons/hicolor/scalable/apps/vridomat.svg" ||
    fail "the scalable icon draws text with a font"
echo "ok: the icon comes in $icon_sizes px and as outlines"
