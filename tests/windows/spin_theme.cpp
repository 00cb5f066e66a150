// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a spin button's up and down arrows as the active theme draws them, one above the other in
// a column of the given width and height, on the colour of a dialog, and writes the picture as
// PPM: the look the step box's arrows must have, for the end-to-end test under Wine. Exit status
// 1 when no theme is active.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <cstdio>
#include <cwchar>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        return 2;
    }
    const int width = std::wcstol(argv[1], nullptr, 10);
    const int height = std::wcstol(argv[2], nullptr, 10);
    HTHEME theme = OpenThemeData(nullptr, L"Spin");
    if (theme == nullptr) {
        return 1;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, picture);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    const RECT up{0, 0, width, height / 2};
    const RECT down{0, height / 2, width, height};
    DrawThemeBackground(theme, dc, SPNP_UP, UPS_NORMAL, &up, nullptr);
    DrawThemeBackground(theme, dc, SPNP_DOWN, DNS_NORMAL, &down, nullptr);
    GdiFlush();
    _setmode(_fileno(stdout), _O_BINARY);
    std::printf("P6\n%d %d\n255\n", width, height);
    const auto* pixels = static_cast<const unsigned char*>(bits);
    std::vector<unsigned char> row;
    for (int y = 0; y < height; ++y) {
        row.clear();
        for (int x = 0; x < width; ++x) {
            const unsigned char* bgr = pixels + (y * width + x) * 4;
            row.insert(row.end(), {bgr[2], bgr[1], bgr[0]});
        }
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    SelectObject(dc, old);
    DeleteObject(picture);
    DeleteDC(dc);
    CloseThemeData(theme);
    return 0;
}
