// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line EDIT box: its text in and out exactly, controls shown as pictures, and the
// clipboard.
#include "TMemo.h"

#include "selection.h"
#include "window_text.h"

#include <commctrl.h>
#include <new>

namespace {

// The text as the box shows it: controls as their pictures, "\r\n" pairs and tabs as they are.
std::wstring ShownForm(const std::wstring& text) {
    const std::u16string shown =
        vridomat::ShownForm(vridomat::AsUnits(text.data(), text.size()), u"\r\n");
    return {shown.begin(), shown.end()};
}

bool PutOnClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) {
        return false;
    }
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool done = false;
    if (memory != nullptr) {
        auto* target = static_cast<wchar_t*>(GlobalLock(memory));
        text.copy(target, text.size());
        target[text.size()] = L'\0';
        GlobalUnlock(memory);
        done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!done) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
    return done;
}

} // namespace

TMemo::TMemo(HWND parent, int id, bool readOnly)
    : edit_(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN |
                                ES_AUTOVSCROLL | (readOnly ? ES_READONLY : 0),
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            nullptr, nullptr)) {
    // Texts of any length: the default limit is 32 767 characters.
    SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(edit_, &TMemo::Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
}

std::wstring TMemo::Text() const {
    if (ShowsSetText()) {
        return setText_;
    }
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit_)), L'\0');
    const int copied = GetWindowTextW(edit_, text.data(), static_cast<int>(text.size() + 1));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

void TMemo::SetText(const std::wstring& text) {
    if (text == Text()) {
        return;
    }
    if (!SetWindowTextW(edit_, ShownForm(text).c_str())) {
        // The box could not take the text (its memory ran out): the command fails with the
        // window's message, and what is copied from now on is what the box itself holds.
        setText_.clear();
        throw std::bad_alloc();
    }
    SendMessageW(edit_, EM_SETMODIFY, FALSE, 0);
    // Kept only once the box shows it, so that what is shown and what is copied stay together.
    setText_ = text;
}

bool TMemo::ShowsSetText() const {
    return !setText_.empty() && SendMessageW(edit_, EM_GETMODIFY, 0, 0) == 0;
}

void TMemo::CopySetText() {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    if (start != end) {
        // The box shows each character in its own place, line breaks as the "\r\n" they are.
        const std::u16string selected = vridomat::ClipboardTextOfSelection(
            vridomat::AsUnits(setText_.data(), setText_.size()), start, end, u"\r\n");
        PutOnClipboard(edit_, std::wstring(selected.begin(), selected.end()));
    }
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
        if (memo->ShowsSetText()) {
            memo->CopySetText();
            return 0;
        }
        break;
    case WM_KEYDOWN:
        // A multi-line EDIT in a window that uses the dialog manager closes that window on
        // Escape, and the texts with it; the window closes only when asked to.
        if (wParam == VK_ESCAPE) {
            return 0;
        }
        // Ctrl+Insert copies as Ctrl+C does; the EDIT would copy what it shows instead.
        if (wParam == VK_INSERT && (GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
            (GetKeyState(VK_SHIFT) & 0x8000) == 0 && memo->ShowsSetText()) {
            memo->CopySetText();
            return 0;
        }
        // The EDIT of some systems ignores Ctrl+A.
        if (wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
            SendMessageW(edit, EM_SETSEL, 0, -1);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == 1 || wParam == VK_ESCAPE) { // the Ctrl+A character, and Escape's
            return 0;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}
