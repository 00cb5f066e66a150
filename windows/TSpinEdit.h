// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows window's step box.
#pragma once

#include "form.h"

#include <windows.h>

// The step box: an EDIT with up and down arrow buttons, whose focus, arrows and keys the form
// model rules (the keys reach it through the window's message loop). The stock UP-DOWN control
// steps on press, so the arrows are drawn here, in the theme's look; held down, each shows itself
// pressed while the pointer is on it. Screen readers hear the box as a spin button and the arrows
// as buttons "Öka" and "Minska".
class TSpinEdit {
public:
    // `upId` and `downId` identify the arrow buttons among the window's controls. Made without a
    // place or a font: the window gives both, through Place, for its dpi.
    TSpinEdit(HWND parent, int id, int upId, int downId, vridomat::FormModel& model);

    HWND Handle() const { return edit_; }
    // Puts the box and its arrows in the bounds, in the font: at start and when the dpi changes.
    void Place(RECT bounds, HFONT font, int arrowWidth);

private:
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self);
    static LRESULT CALLBACK ArrowProc(HWND arrow, UINT message, WPARAM wParam, LPARAM lParam);
    static void PressArrow(HWND arrow);

    vridomat::FormModel& model_;
    HWND edit_;
    HWND up_;
    HWND down_;
};
