// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line EDIT box: Tab leaves it, and copying goes through the window's rule.
#include "TMemo.h"

#include "EditMenu.h"

#include <commctrl.h>

#include <utility>

TMemo::TMemo(HWND parent, int id, bool readOnly, std::function<void()> copy)
    : edit_(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN |
                                ES_AUTOVSCROLL | (readOnly ? ES_READONLY : 0),
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            nullptr, nullptr)),
      copy_(std::move(copy)) {
    // Texts of any length: the default limit is 32 767 characters.
    SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(edit_, &TMemo::Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
}

std::wstring TMemo::Text() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit_)), L'\0');
    const int copied = GetWindowTextW(edit_, text.data(), static_cast<int>(text.size() + 1));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

LRESULT CALLBACK TMemo::Subclass(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR self) {
    auto* memo = reinterpret_cast<TMemo*>(self);
    switch (message) {
    case WM_GETDLGCODE: {
        // A multi-line EDIT asks for every key; Tab must still move on to the next control, and
        // Alt with a letter must still reach the buttons.
        LRESULT code = DefSubclassProc(edit, message, wParam, lParam);
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        const bool tab = key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB;
        const bool system =
            key != nullptr && (key->message == WM_SYSKEYDOWN || key->message == WM_SYSCHAR);
        if (tab || system) {
            code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
        }
        return code;
    }
    case WM_COPY:
        memo->copy_();
        return 0;
    case WM_CONTEXTMENU:
        ShowEditMenu(edit, lParam);
        return 0;
    case WM_KEYDOWN:
        // Ctrl+Insert copies as Ctrl+C does; the EDIT would copy what it shows instead.
        if (wParam == VK_INSERT && (GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
            (GetKeyState(VK_SHIFT) & 0x8000) == 0) {
            memo->copy_();
            return 0;
        }
        // The EDIT of some systems ignores Ctrl+A.
        if (wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
            SendMessageW(edit, EM_SETSEL, 0, -1);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == 1) { // the Ctrl+A character, which the EDIT would beep at
            return 0;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}
