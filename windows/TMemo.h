// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows window's text box.
#pragma once

#include "LineBreaks.h"
#include "form_controls.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

// A multi-line EDIT box as the window uses it. Tab moves on to the next control instead of
// typing a tab. Every way of copying from it (Ctrl+C, Ctrl+Insert, its menu, a cut) copies what
// the form model says the selection holds, not the pictures the box shows for controls. A long
// paragraph, shown or pasted, is handed to the box in lines of the box's width (LineBreaks); the
// text, the selection and what is copied are told without those breaks.
class TMemo {
public:
    // Made without a place or a font: the window gives both for its dpi. `copy` copies the
    // box's selection to the clipboard.
    TMemo(HWND parent, int id, bool readOnly, std::function<void()> copy);

    HWND Handle() const { return edit_; }
    // The box's own text: what the user typed and pasted, every character as itself.
    std::u16string Text() const;
    // Replaces the whole text with the form it is to be shown in; throws std::bad_alloc, the box
    // left as it was, when the box cannot take it.
    void Show(std::u16string_view shown);
    // The selection in the places of the text shown, without the program's line breaks.
    vridomat::Selection Selection() const;
    // Pastes the clipboard's text at the caret, over the selection, as the box's own paste does;
    // false when the clipboard holds no text.
    bool Paste();
    // The box's text changed (EN_CHANGE): by the user, unless the program is setting it.
    void Changed();

private:
    static LRESULT CALLBACK Subclass(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self);
    std::u16string BoxText() const;
    // After a change of the program's: what the box holds, to tell the user's next edit by.
    void Remember();
    // Backspace or Delete beside one of the program's breaks: it takes the character beyond the
    // break with it, as at a line the box wrapped itself. False where no break is beside.
    bool EraseAcrossBreak(bool backward);

    HWND edit_;
    bool readOnly_;
    std::function<void()> copy_;
    LineBreaks breaks_;
    // While the breaks are followed, the box's text after the last change, with them.
    std::u16string before_;
    // While the program itself changes the box's text.
    bool changing_ = false;
};
