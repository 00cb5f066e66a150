// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows program's entry: the one window and its message loop.
#include "Unit1.h"

#include <objbase.h>
#include <windows.h>

namespace {

int RunWindow(HINSTANCE instance) {
    TForm1 Form1(instance);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The form model decides what Enter, Escape, the arrows and the letters do; the dialog
        // manager then gives the window its Tab order.
        if (Form1.HandleKey(message)) {
            continue;
        }
        if (!IsDialogMessageW(Form1.Handle(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // After every message, as the focus may have moved: minimising takes it away before the
        // window hears that it is left, so it is kept here rather than on leaving.
        Form1.RememberFocus();
    }
    return static_cast<int>(message.wParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Screen readers in other processes reach the step box's accessible objects through COM,
    // which hands their calls to this thread's message loop.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const int status = RunWindow(instance);
    if (com) {
        CoUninitialize();
    }
    return status;
}
