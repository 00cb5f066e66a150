// SPDX-License-Identifier: GPL-3.0-or-later
// Hears the value changes Vridomat's window announces to screen readers, for the tests under
// Wine: a SetWinEventHook for EVENT_OBJECT_VALUECHANGE, as a screen reader sets one. Prints
// "ready" once it listens, then a line "CONTROL-ID TEXT" for each change, the text the control
// holds as it is heard, in UTF-8, until it is ended. Exit status 2 when the window is not there.
#include "utf8_output.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

DWORD listenedTo = 0; // the window's process

void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (window == nullptr || process != listenedTo || object != OBJID_CLIENT ||
        child != CHILDID_SELF) {
        return;
    }
    // The text as the control tells it now: GetWindowText of another process's window gives
    // only what the system keeps of its caption.
    wchar_t text[256] = L"";
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        5000, &copied);
    std::printf("%d %s\n", GetDlgCtrlID(window), Utf8(text).c_str());
    std::fflush(stdout);
}

} // namespace

int wmain() {
    const HWND form = FindWindowW(L"VridomatForm", L"Vridomat");
    if (form == nullptr) {
        return 2;
    }
    GetWindowThreadProcessId(form, &listenedTo);
    // Every process's events, each told apart by its window: Wine hears none when the hook names
    // the process.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE,
                                               nullptr, &Heard, 0, 0, WINEVENT_OUTOFCONTEXT);
    if (hook == nullptr) {
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    return 0;
}
