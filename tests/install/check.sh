#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs into a staging folder and checks what lands there, then builds the Debian package
# from debian/ and inspects it, with lintian as an archive would. Where the tests run as root on a throwaway machine (CI), the package is also
# installed and removed for real. Usage: check.sh BUILD-DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expected_files="usr/bin/vridomat
usr/bin/vridomat-cli
usr/share/applications/se.vridomat.vridomat.desktop
usr/share/doc/vridomat/copyright
usr/share/icons/hicolor/32x32/apps/vridomat.png
usr/share/icons/hicolor/scalable/apps/vridomat.svg
usr/share/man/man1/vridomat-cli.1
usr/share/man/man1/vridomat.1
usr/share/metainfo/se.vridomat.vridomat.metainfo.xml"

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
installed=$(cd "$stage/root" && find . -type f | sed 's|^\./||' | sort)
[[ "$installed" == "$expected_files" ]] || fail "installed files differ:
$installed"
desktop-file-validate "$stage/root/usr/share/applications/se.vridomat.vridomat.desktop"
appstreamcli validate --pedantic --no-net "$stage/root/usr/share/metainfo/se.vridomat.vridomat.metainfo.xml"
for page in vridomat vridomat-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l \
        "$stage/root/usr/share/man/man1/$page.1" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "man page $page.1: $warnings"
done
version=$("$stage/root/usr/bin/vridomat-cli" --version)
[[ "$version" == "vridomat-cli "* ]] || fail "installed vridomat-cli says '$version'"
echo "ok: staged install holds the expected files and a working vridomat-cli"

"$here/../../scripts/package" "$stage/package" >"$stage/package.log" 2>&1 ||
    fail "scripts/package failed:
$(tail -n 30 "$stage/package.log")"
package=$(ls "$stage"/package/vridomat_*_*.deb)
info=$(dpkg-deb --info "$package")
depends=$(dpkg-deb --field "$package" Depends)
for needed in libqt6widgets6 libc6 libstdc++6 fonts-liberation fonts-freefont-ttf qt6-qpa-plugins \
    qt6-translations-l10n; do
    [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed: $depends"
done
[[ "$(dpkg-deb --field "$package" Recommends)" == qt6-wayland ]] ||
    fail "the package does not recommend qt6-wayland"
description=$(dpkg-deb --field "$package" Description)
! grep -q '^ *;' <<<"$description" || fail "the description has stray ';' lines: $description"
packaged_files=$(sed -e 's|^usr/share/man/man1/.*\.1$|&.gz|' <<<"$expected_files"
    echo usr/share/doc/vridomat/changelog.gz
    echo usr/share/lintian/overrides/vridomat)
contents=$(dpkg-deb --contents "$package" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | sort)
[[ "$contents" == "$(sort <<<"$packaged_files")" ]] || fail "the package holds other files:
$contents"
echo "ok: $(basename "$package") declares its dependencies and holds the expected files"

# As an archive would check it; every tag the project cannot fix is overridden, with its reason,
# in debian/vridomat.lintian-overrides.
findings=$(lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
    "$stage"/package/vridomat_*.changes 2>&1) || fail "lintian --pedantic finds: $findings"
echo "ok: lintian --pedantic finds nothing"

if [[ $(id -u) -ne 0 || "${CI:-}" != true ]]; then
    echo "skipped: installing the package for real happens only as root in CI"
    exit 0
fi
if dpkg-query -W vridomat >/dev/null 2>&1; then
    fail "a vridomat package is already installed here; not touching it"
fi
dpkg -i "$package" >/dev/null
/usr/bin/vridomat-cli --version >/dev/null || fail "the installed vridomat-cli does not run"
dpkg -r vridomat >/dev/null
for file in $expected_files; do
    [[ ! -e "/$file" ]] || fail "dpkg -r left /$file behind"
done
echo "ok: dpkg -i installed a working program and dpkg -r removed every file"
