// SPDX-License-Identifier: GPL-3.0-or-later
// Times Klistra in and Konvertera in the running Windows program, from another program as a
// person would cause them: the mixed text of the benchmarks, of the size in bytes given, is put
// on the clipboard, then each button's command is sent and waited for. Prints
// "SIZE paste SECONDS konvertera SECONDS".
#include "mixed_text.h"
#include "resource.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

bool PutOnClipboard(const std::u16string& text) {
    if (!OpenClipboard(nullptr)) {
        return false;
    }
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    auto* target = static_cast<char16_t*>(GlobalLock(memory));
    text.copy(target, text.size());
    target[text.size()] = u'\0';
    GlobalUnlock(memory);
    const bool done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return done;
}

// Sends a button's command and waits until the window has carried it out.
double SecondsFor(HWND form, int button) {
    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(form, button)));
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    HWND form = FindWindowW(L"VridomatForm", L"Vridomat");
    if (form == nullptr || argc < 2) {
        std::fprintf(stderr, "usage: form_timing BYTES, with Vridomat running\n");
        return 2;
    }
    const auto size = static_cast<std::size_t>(std::wcstoull(argv[1], nullptr, 10));
    if (!PutOnClipboard(MixedWindowText(size))) {
        return 1;
    }
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(ID_CMD_ERASE, BN_CLICKED), 0);
    const double paste = SecondsFor(form, ID_CMD_KLISTRAIN);
    const double convert = SecondsFor(form, ID_CMD_KONVERTERA);
    std::printf("%zu paste %.2f konvertera %.2f\n", size, paste, convert);
    return 0;
}
