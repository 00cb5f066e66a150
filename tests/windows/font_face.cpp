// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the face that Windows draws a font of the given family with, at the window's size
// (8 points at 96 dpi), for the glyph test under Wine: a fallback font for the characters the
// family lacks must not become the face itself.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        return 2;
    }
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, argv[1]);
    HGDIOBJ old = SelectObject(screen, font);
    wchar_t face[LF_FACESIZE] = L"";
    GetTextFaceW(screen, LF_FACESIZE, face);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    std::printf("%ls\n", face);
    return face[0] != L'\0' ? 0 : 1;
}
