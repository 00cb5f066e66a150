// SPDX-License-Identifier: GPL-3.0-or-later
// Another program's requests to Vridomat's window, for the end-to-end test under Wine:
// "maximise" asks for a maximised window by command and by ShowWindow and expects the window's
// place and size unchanged and its state normal; "minimise-restore" minimises and restores it
// and expects the focus back on the control that had it. Exit status 0 when it holds.
#include <windows.h>

#include <cwchar>

namespace {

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
    return 2;
}
