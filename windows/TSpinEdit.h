// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows window's step box.
#pragma once

#include "step.h"

#include <windows.h>

#include <cstdint>

// The step box: an EDIT with up and down arrow buttons. Its value is read from its text
// whenever asked, so a command started by an accelerator while the box has the focus sees the
// number as typed; the text is clamped into the range only when the focus moves to another
// control of the window or an arrow steps it. Keys other than digits, signs and the decimal
// point are refused with the standard beep; Up and Down step. The arrows step on release and,
// held down, after 400 ms and then every 100 ms, pausing while the pointer is off the arrow.
// The stock UP-DOWN control steps on press, so the arrows are drawn here, in the theme's look.
// Screen readers hear the box as a spin button and the arrows as buttons "Öka" and "Minska".
class TSpinEdit {
public:
    // `upId` and `downId` identify the arrow buttons among the window's controls. Made without a
    // place or a font: the window gives both, through Place, for its dpi.
    TSpinEdit(HWND parent, int id, int upId, int downId);

    HWND Handle() const { return edit_; }
    // Puts the box and its arrows in the bounds, in the font: at start and when the dpi changes.
    void Place(RECT bounds, HFONT font, int arrowWidth);
    std::int32_t Value() const;
    void setValue(std::int64_t value);

    static constexpr std::int32_t kMinValue = vridomat::kStepBox.minValue;
    static constexpr std::int32_t kMaxValue = vridomat::kStepBox.maxValue;

private:
    static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self);
    static LRESULT CALLBACK ArrowProc(HWND arrow, UINT message, WPARAM wParam, LPARAM lParam);
    static void PressArrow(HWND arrow);
    static bool KeyIsRefused(wchar_t c);
    void StepBy(int direction);

    HWND edit_;
    HWND up_;
    HWND down_;
};
