// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows window's text box.
#pragma once

#include <windows.h>

#include <string>

// A multi-line EDIT box as the window uses it. Tab moves on to the next control instead of
// typing a tab. A text set with SetText shows its control characters (all but tabs and "\r\n"
// line breaks) as visible symbols, and copying from the box gives the characters themselves.
class TMemo {
public:
    // Made without a place or a font: the window gives both for its dpi.
    TMemo(HWND parent, int id, bool readOnly);

    HWND Handle() const { return edit_; }
    std::wstring Text() const;
    // Replaces the whole text, unless it is the text already shown, so that converting twice
    // keeps the selection.
    void SetText(const std::wstring& text);
    void Paste() { SendMessageW(edit_, WM_PASTE, 0, 0); }
    void CopySelection() { SendMessageW(edit_, WM_COPY, 0, 0); }

private:
    static LRESULT CALLBACK Subclass(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self);
    void CopySetText();
    bool ShowsSetText() const;

    HWND edit_;
    // The text last set, as it is; the box shows it with symbols at the same positions.
    std::wstring setText_;
};
