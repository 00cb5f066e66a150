// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows window's text box.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// A multi-line EDIT box as the window uses it. Tab moves on to the next control instead of
// typing a tab. Every way of copying from it (Ctrl+C, Ctrl+Insert, its menu) copies what the form
// model says the selection holds, not the pictures the box shows for controls.
class TMemo {
public:
    // Made without a place or a font: the window gives both for its dpi. `copy` copies the
    // box's selection to the clipboard.
    TMemo(HWND parent, int id, bool readOnly, std::function<void()> copy);

    HWND Handle() const { return edit_; }
    // The box's whole text as it holds it.
    std::wstring Text() const;

private:
    static LRESULT CALLBACK Subclass(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self);

    HWND edit_;
    std::function<void()> copy_;
};
