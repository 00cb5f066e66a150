# SPDX-License-Identifier: GPL-3.0-or-later
# A fresh Wine prefix in a temporary folder, for the tests of the Windows build: quiet, without
# the Mono and Gecko installers, with Wine's own fonts where its dialogs look for them.
make_wine_prefix() {
    WINEPREFIX=$(mktemp -d)
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineboot --init >/dev/null 2>&1
    wineserver --wait
    # Debian's Wine does not find the fonts of fonts-wine by itself.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
}

remove_wine_prefix() {
    wineserver --kill 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
