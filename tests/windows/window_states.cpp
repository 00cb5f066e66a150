// SPDX-License-Identifier: GPL-3.0-or-later
// Another program's requests to Vridomat's window, for the end-to-end test under Wine:
// "maximise" asks for a maximised window by command and by ShowWindow and expects the window's
// place and size unchanged and its state normal; "minimise-restore" minimises and restores it
// and expects the focus back on the control that had it; "dpi-change" tells it that it moved
// to a monitor of 192 dpi, as Windows does, and expects its client area, a button and a label
// scaled to it from the design, then moves it back to 96 dpi; "dpi N" tells it that it moved to
// a monitor of N dpi; "resize" sizes it to 800 x 600 with SetWindowPos and expects its place and
// size unchanged, with the client area of the design; "lines-kept" expects each box to show its
// text in the lines its line breaks make, wrapping none of them itself, as the window hands the
// boxes a long paragraph. Exit status 0 when it holds.
#include "resource.h"
#include "window_design.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

using vridomat::design::Id;

HWND FindForm() {
    return FindWindowW(L"VridomatForm", L"Vridomat");
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus
                                                                              : nullptr;
}

// Polls until the condition holds, for up to ten seconds.
template <typename Condition> bool WaitFor(Condition condition) {
    for (int i = 0; i < 200; ++i) {
        if (condition()) {
            return true;
        }
        Sleep(50);
    }
    return false;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT InClient(HWND form, HWND control) {
    RECT bounds{};
    GetWindowRect(control, &bounds);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// The dpi change as Windows announces it: the suggested place lives in the window's process.
bool ChangeDpi(HWND form, int dpi) {
    DWORD processId = 0;
    GetWindowThreadProcessId(form, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) {
        return false;
    }
    RECT suggested{};
    GetWindowRect(form, &suggested);
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE,
                                  PAGE_READWRITE);
    const bool written = remote != nullptr &&
                         WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr);
    if (written) {
        SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
    }
    if (remote != nullptr) {
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return written;
}

// The client area and Konvertera at the design's places scaled to the dpi, and "Antal steg"
// as wide as its text at that dpi (within a few pixels of the width at 96 dpi scaled).
bool LaidOutFor(HWND form, int dpi, int labelWidthAt96) {
    namespace design = vridomat::design;
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    RECT client{};
    GetClientRect(form, &client);
    const RECT button = InClient(form, GetDlgItem(form, static_cast<int>(Id::cmdKonvertera)));
    const RECT label = InClient(form, GetDlgItem(form, static_cast<int>(Id::lblSteg)));
    return client.right == scaled(design::kClientWidth) &&
           client.bottom == scaled(design::kClientHeight) && button.left == scaled(16) &&
           button.top == scaled(192) && button.right - button.left == scaled(73) &&
           button.bottom - button.top == scaled(25) &&
           std::abs((label.right - label.left) - scaled(labelWidthAt96)) <= dpi / 32;
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    HWND form = FindForm();
    if (form == nullptr || argc < 2) {
        return 2;
    }
    if (std::wcscmp(argv[1], L"maximise") == 0) {
        RECT before{};
        GetWindowRect(form, &before);
        SendMessageW(form, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ShowWindow(form, SW_MAXIMIZE);
        const bool kept = WaitFor([&] {
            RECT now{};
            GetWindowRect(form, &now);
            return !IsZoomed(form) && SameRect(now, before);
        });
        return kept ? 0 : 1;
    }
    if (std::wcscmp(argv[1], L"resize") == 0) {
        RECT before{};
        GetWindowRect(form, &before);
        SetWindowPos(form, nullptr, 0, 0, 800, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const bool kept = WaitFor([&] {
            RECT now{};
            GetWindowRect(form, &now);
            RECT client{};
            GetClientRect(form, &client);
            return SameRect(now, before) && client.right == vridomat::design::kClientWidth &&
                   client.bottom == vridomat::design::kClientHeight;
        });
        return kept ? 0 : 1;
    }
    if (std::wcscmp(argv[1], L"lines-kept") == 0) {
        for (const Id id : {Id::mmoOkrypt, Id::mmoKrypt}) {
            const HWND box = GetDlgItem(form, static_cast<int>(id));
            const auto length = static_cast<std::size_t>(SendMessageW(box, WM_GETTEXTLENGTH, 0, 0));
            std::wstring text(length + 1, L'\0');
            SendMessageW(box, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
            long breaks = 0;
            for (std::size_t i = 0; i + 1 < length; ++i) {
                breaks += text[i] == L'\r' && text[i + 1] == L'\n' ? 1 : 0;
            }
            const auto lines = static_cast<long>(SendMessageW(box, EM_GETLINECOUNT, 0, 0));
            if (lines != breaks + 1) {
                std::printf("box %d: %ld lines for %ld line breaks\n", static_cast<int>(id), lines,
                            breaks);
                return 1;
            }
        }
        return 0;
    }
    if (std::wcscmp(argv[1], L"minimise-restore") == 0) {
        HWND focused = FocusOf(form);
        ShowWindow(form, SW_MINIMIZE);
        if (!WaitFor([&] { return IsIconic(form) != FALSE; })) {
            return 1;
        }
        ShowWindow(form, SW_RESTORE);
        SetForegroundWindow(form);
        return focused != nullptr && WaitFor([&] { return FocusOf(form) == focused; }) ? 0 : 1;
    }
    if (std::wcscmp(argv[1], L"dpi-change") == 0) {
        const RECT label = InClient(form, GetDlgItem(form, static_cast<int>(Id::lblSteg)));
        const int labelWidth = label.right - label.left;
        if (!LaidOutFor(form, 96, labelWidth) || !ChangeDpi(form, 192) ||
            !LaidOutFor(form, 192, labelWidth)) {
            return 1;
        }
        return ChangeDpi(form, 96) && LaidOutFor(form, 96, labelWidth) ? 0 : 1;
    }
    if (std::wcscmp(argv[1], L"dpi") == 0 && argc > 2) {
        return ChangeDpi(form, std::wcstol(argv[2], nullptr, 10)) ? 0 : 1;
    }
    return 2;
}
