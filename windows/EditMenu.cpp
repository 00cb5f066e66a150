// SPDX-License-Identifier: GPL-3.0-or-later
// The edit boxes' menu: Ångra, Klipp ut, Kopiera, Klistra in, Ta bort, Markera allt.
#include "EditMenu.h"

#include <windowsx.h>

namespace {

// Builds a popup menu for an edit box, grays the items that would do nothing in the box's present
// state, waits for a choice and sends the box the matching message. The state is read before the
// menu opens, and the menu is destroyed before the choice is acted on. The ids start at 1 because
// TrackPopupMenu returns 0 when the menu closes without a choice.
enum Item : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };

void Add(HMENU menu, UINT item, const wchar_t* caption, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), item, caption);
}

} // namespace

void ShowEditMenu(HWND edit, LPARAM at) {
    POINT place{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (place.x == -1 && place.y == -1) {
        // From the keyboard (Shift+F10, the menu key): at the caret, or the box's corner.
        if (GetFocus() != edit || !GetCaretPos(&place)) {
            place = {0, 0};
        }
        // The caret's place and the corner are in client coordinates, while TrackPopupMenu wants
        // screen ones. A mouse position comes in screen coordinates already and skips this.
        ClientToScreen(edit, &place);
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool selected = start != end;
    // A read-only box still offers copying and selecting all, but nothing that would change its
    // text.
    const bool editable = (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) == 0;
    const auto length = static_cast<DWORD>(GetWindowTextLengthW(edit));
    const bool canUndo = SendMessageW(edit, EM_CANUNDO, 0, 0) != 0;

    HMENU menu = CreatePopupMenu();
    Add(menu, kUndo, L"&Ångra", editable && canUndo);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    Add(menu, kCut, L"Klipp &ut", editable && selected);
    Add(menu, kCopy, L"&Kopiera", selected);
    Add(menu, kPaste, L"Klistra &in", editable && IsClipboardFormatAvailable(CF_UNICODETEXT));
    Add(menu, kDelete, L"&Ta bort", editable && selected);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // Grayed for an empty box and when everything is selected already: with 5 characters, a
    // selection from 0 to 5.
    Add(menu, kSelectAll, L"Markera &allt", length > 0 && !(start == 0 && end == length));
    // TPM_RETURNCMD makes the chosen id the return value, and TPM_NONOTIFY keeps the menu from
    // sending the box messages of its own.
    const auto chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, place.x, place.y, 0, edit, nullptr));
    DestroyMenu(menu);
    switch (chosen) {
    case kUndo:
        SendMessageW(edit, WM_UNDO, 0, 0);
        break;
    case kCut:
        SendMessageW(edit, WM_CUT, 0, 0);
        break;
    case kCopy:
        SendMessageW(edit, WM_COPY, 0, 0);
        break;
    case kPaste:
        SendMessageW(edit, WM_PASTE, 0, 0);
        break;
    case kDelete:
        SendMessageW(edit, WM_CLEAR, 0, 0);
        break;
    case kSelectAll:
        SendMessageW(edit, EM_SETSEL, 0, -1);
        break;
    default:
        break; // closed without a choice
    }
}
