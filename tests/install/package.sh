#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian source package and its binary packages from debian/ and inspects them as an
# archive and Debian's CI would: the tests run during the build, each package's dependencies and
# files, lintian on the whole upload, and the packages' own tests (debian/tests). Where the tests
# run as root on a throwaway machine (CI), the packages are also installed and removed for real,
# and autopkgtest runs their tests on this machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The build runs the tests that need no display; DEB_BUILD_OPTIONS=nocheck neither builds nor
# runs them.
nocheck=$(cd "$root" && DEB_BUILD_OPTIONS=nocheck make -s -n -f debian/rules \
    override_dh_auto_configure override_dh_auto_test)
[[ "$nocheck" == *-DBUILD_TESTING=OFF* && "$nocheck" != *ctest* ]] ||
    fail "DEB_BUILD_OPTIONS=nocheck still builds or runs the tests: $nocheck"

"$root/scripts/package" "$work/package" >"$work/package.log" 2>&1 ||
    fail "scripts/package failed:
$(tail -n 40 "$work/package.log")"
for test in core_rules cli_core cli cli_files cli_guess spinedit form swedish_qt; do
    grep -qE "Test +#[0-9]+: $test \.+ +Passed" "$work/package.log" ||
        fail "the package build did not run the test $test"
done
echo "ok: the package build ran the tests that need no display, and nocheck leaves them out"

window=$(ls "$work"/package/vridomat_*_*.deb)
cli=$(ls "$work"/package/vridomat-cli_*_*.deb)
changes=$(ls "$work"/package/vridomat_*.changes)
grep -q '^ [0-9a-f]\{64\} [0-9]* vridomat_[^ ]*\.dsc$' "$changes" ||
    fail "the upload holds no source package: $(cat "$changes")"

# The source package holds none but the checkout's tracked files (dpkg-source leaves out a few of
# them, such as .gitignore), and nothing a run left beside them.
if [[ -e "$root/.git" ]]; then
    source_tar=$(ls "$work"/package/vridomat_*.tar.*)
    in_source=$(tar -tf "$source_tar" | grep -v '/$' | cut -d/ -f2- | sort)
    tracked=$(git -C "$root" ls-files | while IFS= read -r file; do
        [[ ! -e "$root/$file" ]] || echo "$file"
    done | sort)
    untracked=$(comm -13 <(echo "$tracked") <(echo "$in_source"))
    [[ -z "$untracked" ]] || fail "the source package holds files git does not track: $untracked"
    echo "ok: the source package holds the tracked files and nothing else"
fi

# vridomat-cli installs on a server: plain C++ without Qt or a graphical stack.
cli_depends=$(dpkg-deb --field "$cli" Depends)
for needed in libc6 libstdc++6; do
    [[ "$cli_depends" == *"$needed"* ]] || fail "vridomat-cli does not depend on $needed: $cli_depends"
done
! grep -Eiq 'qt|libx|libgl|libegl|font' <<<"$cli_depends" ||
    fail "vridomat-cli depends on a graphical stack: $cli_depends"
# The window needs its toolkit, whose package also holds the X11 platform plugin, and its fonts;
# Qt's catalogue is only recommended, as the window carries the Qt texts it shows.
window_depends=$(dpkg-deb --field "$window" Depends)
xcb_package=$(dpkg -S '*/qt6/plugins/platforms/libqxcb.so' | cut -d: -f1)
for needed in libqt6widgets6 "$xcb_package" libc6 libstdc++6 fonts-liberation fonts-freefont-ttf \
    "vridomat-cli (= $(dpkg-deb --field "$window" Version))"; do
    [[ "$window_depends" == *"$needed"* ]] || fail "vridomat does not depend on $needed: $window_depends"
done
for unneeded in qt6-qpa-plugins qt6-translations-l10n; do
    [[ "$window_depends" != *"$unneeded"* ]] || fail "vridomat depends on $unneeded: $window_depends"
done
[[ "$(dpkg-deb --field "$window" Recommends)" == "qt6-translations-l10n, qt6-wayland" ]] ||
    fail "vridomat recommends $(dpkg-deb --field "$window" Recommends)"
for package in "$window" "$cli"; do
    ! dpkg-deb --field "$package" Description | grep -q '^ *;' ||
        fail "$(basename "$package")'s description has stray ';' lines"
done

contents() {
    dpkg-deb --contents "$1" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | sort
}
cli_files="usr/bin/vridomat-cli
usr/share/bash-completion/completions/vridomat-cli
usr/share/doc/vridomat-cli/changelog.gz
usr/share/doc/vridomat-cli/copyright
usr/share/lintian/overrides/vridomat-cli
usr/share/man/man1/vridomat-cli.1.gz"
window_files="usr/bin/vridomat
usr/share/applications/se.vridomat.vridomat.desktop
usr/share/doc/vridomat/changelog.gz
usr/share/doc/vridomat/copyright
$(for size in 16 22 24 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x$size/apps/vridomat.png"; done)
usr/share/icons/hicolor/scalable/apps/vridomat.svg
usr/share/man/man1/vridomat.1.gz
usr/share/metainfo/se.vridomat.vridomat.metainfo.xml"
[[ "$(contents "$cli")" == "$(sort <<<"$cli_files")" ]] || fail "vridomat-cli holds other files:
$(contents "$cli")"
[[ "$(contents "$window")" == "$(sort <<<"$window_files")" ]] || fail "vridomat holds other files:
$(contents "$window")"
echo "ok: vridomat and vridomat-cli declare what they need and hold the expected files"

# As an archive would check the upload, source package included; every tag the project cannot
# fix is overridden, with its reason, in debian/*.lintian-overrides.
as_root=()
[[ $(id -u) -ne 0 ]] || as_root=(--allow-root)
findings=$(lintian "${as_root[@]}" -EviIL +pedantic --profile debian \
    --fail-on error,warning,info,pedantic,experimental "$changes" 2>&1) ||
    fail "lintian finds: $findings"
echo "ok: lintian -EviIL +pedantic finds nothing in the source and binary packages"

# The packages' own tests, on the packages' files unpacked, wherever this runs.
unpacked="$work/unpacked"
for package in "$window" "$cli"; do
    dpkg-deb -x "$package" "$unpacked"
done
tests=$(sed -n 's/^Tests: *//p' "$root/debian/tests/control" | tr -s ', ' '\n' | sed '/^$/d')
for test in $tests; do
    tmp=$(mktemp -d -p "$work")
    output=$(cd "$tmp" && PATH="$unpacked/usr/bin:$PATH" AUTOPKGTEST_TMP="$tmp" \
        "$root/debian/tests/$test" 2>&1) || fail "debian/tests/$test on the unpacked packages:
$output"
done
echo "ok: debian/tests pass on the unpacked packages: ${tests//$'\n'/ }"

if [[ $(id -u) -ne 0 || "${CI:-}" != true ]]; then
    echo "skipped: installing the packages for real and autopkgtest on this machine happen only as root in CI"
    exit 0
fi
for package in vridomat vridomat-cli; do
    if dpkg-query -W "$package" >/dev/null 2>&1; then
        fail "a $package package is already installed here; not touching it"
    fi
done
dpkg -i "$cli" "$window" >/dev/null 2>&1 || apt-get install -y -q --no-install-recommends "$cli" "$window" >/dev/null
/usr/bin/vridomat-cli --version >/dev/null || fail "the installed vridomat-cli does not run"
dpkg -r vridomat vridomat-cli >/dev/null
for file in $cli_files $window_files; do
    [[ ! -e "/${file%.gz}" && ! -e "/$file" ]] || fail "dpkg -r left /$file behind"
done
echo "ok: dpkg -i installed a working program and dpkg -r removed every file"

status=0
autopkgtest "$changes" -- null >"$work/autopkgtest.log" 2>&1 || status=$?
dpkg -r vridomat vridomat-cli >/dev/null 2>&1 || true
[[ $status -eq 0 ]] || fail "autopkgtest -- null ends with status $status:
$(tail -n 40 "$work/autopkgtest.log")"
echo "ok: autopkgtest passes every test in debian/tests"
