#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that scripts/test-in-chroot takes its Debian 12 mirror from the machine's apt sources,
# in either of apt's forms, through apt's own configuration of where the sources are.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
apt_etc=$(mktemp -d)
trap 'rm -rf "$apt_etc"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# name | file under the apt folder | its text | the mirror expected
cases=(
    "deb822 with a comment and two suites|sources.list.d/debian.sources|Types: deb
# http://old.example/debian
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main|http://mirror.example/debian"
    "deb822 security first, then a disabled stanza|sources.list.d/debian.sources|Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main

Enabled: no
Types: deb
URIs: http://off.example/debian
Suites: bookworm

Types: deb-src deb
URIs: https://second.example/debian http://third.example/debian
Suites: bookworm
Components: main|https://second.example/debian"
    "one-line list with options|sources.list|# deb http://old.example/debian bookworm main
deb-src http://src.example/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://list.example/debian bookworm main contrib|http://list.example/debian"
    "one-line file in sources.list.d|sources.list.d/mirror.list|deb http://parts.example/debian bookworm main|http://parts.example/debian"
    "only another release|sources.list|deb http://other.example/debian trixie main|"
)
for case in "${cases[@]}"; do
    IFS='|' read -r -d '' name file text expected <<<"$case" || true
    expected=${expected%$'\n'}
    rm -rf "${apt_etc:?}"/*
    mkdir -p "$apt_etc/sources.list.d" "$apt_etc/apt.conf.d"
    printf '%s\n' "$text" >"$apt_etc/$file"
    printf 'Dir::Etc "%s/";\n' "$apt_etc" >"$apt_etc/apt.conf"
    mirror=$(APT_CONFIG="$apt_etc/apt.conf" "$here/../../scripts/test-in-chroot" --mirror)
    [[ "$mirror" == "$expected" ]] || fail "$name: took '$mirror', expected '$expected'"
done
echo "ok: the chroot's mirror comes from the machine's apt sources in all ${#cases[@]} cases"

! grep -Eq 'https?://[[:alnum:].-]+\.[[:alpha:]]+/' "$here/../../scripts/test-in-chroot" ||
    fail "scripts/test-in-chroot names a host: $(grep -Eo 'https?://[^ ]+' "$here/../../scripts/test-in-chroot")"
echo "ok: scripts/test-in-chroot names no mirror of its own"
