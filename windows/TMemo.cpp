// SPDX-License-Identifier: GPL-3.0-or-later
// A multi-line EDIT box: Tab leaves it, copying goes through the window's rule, and long
// paragraphs reach it in lines.
#include "TMemo.h"

#include "EditMenu.h"
#include "window_text.h"

#include <commctrl.h>

#include <new>
#include <utility>

namespace {

// The clipboard's text, or nothing when it holds none.
bool ClipboardText(HWND owner, std::u16string& text) {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) {
        return false;
    }
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto* units = data != nullptr ? static_cast<const char16_t*>(GlobalLock(data)) : nullptr;
    if (units != nullptr) {
        // Up to the end of the memory, or the terminating NUL before it.
        const std::size_t most = GlobalSize(data) / sizeof(char16_t);
        std::size_t size = 0;
        while (size < most && units[size] != u'\0') {
            ++size;
        }
        text.assign(units, size);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return units != nullptr;
}

} // namespace

TMemo::TMemo(HWND parent, int id, bool readOnly, std::function<void()> copy)
    : edit_(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN |
                                ES_AUTOVSCROLL | (readOnly ? ES_READONLY : 0),
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            nullptr, nullptr)),
      readOnly_(readOnly), copy_(std::move(copy)) {
    // Texts of any length: the default limit is 32 767 characters.
    SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(edit_, &TMemo::Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
}

std::u16string TMemo::BoxText() const {
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(edit_)), u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(
        edit_, reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size() + 1))));
    return text;
}

std::u16string TMemo::Text() const {
    std::u16string text = breaks_.empty() ? BoxText() : breaks_.Unbroken(BoxText());
    vridomat::FromBoxText(text);
    return text;
}

void TMemo::Remember() {
    before_ = breaks_.Following() ? BoxText() : std::u16string();
}

void TMemo::Show(std::u16string_view shown) {
    const std::vector<std::size_t> breaks = LineBreaks::For(edit_, shown);
    const std::u16string boxed = LineBreaks::Broken(shown, breaks);
    changing_ = true;
    const bool taken = SetWindowTextW(edit_, reinterpret_cast<const wchar_t*>(boxed.c_str()));
    changing_ = false;
    if (!taken) {
        throw std::bad_alloc(); // the box could not take the text: its memory ran out
    }
    SendMessageW(edit_, EM_SETMODIFY, FALSE, 0);
    breaks_.Take(breaks);
    Remember();
}

vridomat::Selection TMemo::Selection() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {breaks_.Unbroken(start), breaks_.Unbroken(end)};
}

bool TMemo::Paste() {
    std::u16string text;
    if (!ClipboardText(edit_, text)) {
        return false;
    }
    // A lone carriage return, which no box keeps as a line of its own, is pasted as ␍.
    const std::u16string pasted = vridomat::PastedForm(text);
    const std::vector<std::size_t> breaks = LineBreaks::For(edit_, pasted);
    const std::u16string boxed = LineBreaks::Broken(pasted, breaks);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // What the paste replaces, which the box's undo puts back.
    const std::u16string replaced =
        breaks_.empty() || end <= start ? std::u16string() : BoxText().substr(start, end - start);
    changing_ = true;
    SendMessageW(edit_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(boxed.c_str()));
    changing_ = false;
    breaks_.Replaced(start, end, replaced, pasted.size(), breaks);
    Remember();
    return true;
}

bool TMemo::EraseAcrossBreak(bool backward) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const std::size_t caret = start;
    if (readOnly_ || start != end || breaks_.empty() ||
        !breaks_.At(backward ? caret - std::min<std::size_t>(caret, 2) : caret) ||
        (backward && caret < 3)) {
        return false;
    }
    const std::u16string text = BoxText();
    const auto isHigh = [](char16_t c) { return c >= 0xD800 && c < 0xDC00; };
    std::size_t from = caret;
    std::size_t to = caret;
    if (backward) {
        from = caret - 3; // the character before the break, and the break
        if (from > 0 && isHigh(text[from - 1])) {
            --from;
        }
    } else {
        if (caret + 2 >= text.size()) {
            return false;
        }
        to = caret + 3; // the break, and the character after it
        if (to < text.size() && isHigh(text[to - 1])) {
            ++to;
        }
    }
    SendMessageW(edit_, EM_SETSEL, from, to);
    SendMessageW(edit_, WM_CLEAR, 0, 0);
    return true;
}

void TMemo::Changed() {
    if (changing_ || !breaks_.Following()) {
        return;
    }
    std::u16string after = BoxText();
    breaks_.Edited(before_, after);
    before_ = breaks_.Following() ? std::move(after) : std::u16string();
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
    case WM_CUT:
        // Cut as copy and delete, so that it copies as every copy does.
        if (!memo->readOnly_) {
            memo->copy_();
            SendMessageW(edit, WM_CLEAR, 0, 0);
        }
        return 0;
    case WM_PASTE:
        if (!memo->readOnly_) {
            memo->Paste();
        }
        return 0;
    case WM_CONTEXTMENU:
        ShowEditMenu(edit, lParam);
        return 0;
    case WM_KEYDOWN: {
        // Ctrl+Insert, Shift+Insert and Shift+Delete copy, paste and cut as Ctrl+C, Ctrl+V and
        // Ctrl+X do; the EDIT would carry them out itself, on what it shows.
        const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (wParam == VK_INSERT && control != shift) {
            SendMessageW(edit, control ? WM_COPY : WM_PASTE, 0, 0);
            return 0;
        }
        if (wParam == VK_DELETE && !shift && !control && memo->EraseAcrossBreak(false)) {
            return 0;
        }
        if (wParam == VK_DELETE && shift && !control) {
            DWORD start = 0;
            DWORD end = 0;
            SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            if (start != end) {
                SendMessageW(edit, WM_CUT, 0, 0);
                return 0;
            }
        }
        // The EDIT of some systems ignores Ctrl+A.
        if (wParam == 'A' && control) {
            SendMessageW(edit, EM_SETSEL, 0, -1);
            return 0;
        }
        break;
    }
    case WM_CHAR:
        if (wParam == 1) { // the Ctrl+A character, which the EDIT would beep at
            return 0;
        }
        if (wParam == VK_BACK && memo->EraseAcrossBreak(true)) {
            return 0;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}
