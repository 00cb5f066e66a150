// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows main window, TForm1.
#pragma once

#include "TMemo.h"
#include "TSpinEdit.h"

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The one main window, as on Linux: the text to change above, the changed text below, the step
// box and the five commands. Positions are those of the design at 96 dpi, scaled to the dpi of
// the monitor the window is on.
class TForm1 {
public:
    explicit TForm1(HINSTANCE instance);
    ~TForm1();

    HWND Handle() const { return window_; }
    // Alt with a button's letter, or the letter alone while a button has the focus, runs that
    // button's command at once and leaves the focus where it was, as the Linux window does; the
    // dialog manager would first move the focus to the button. Enter presses the focused button.
    // True when the key was one of these.
    bool HandleAccelerator(const MSG& message);
    // Keeps the control that has the focus, to give it back when the window is active again.
    void RememberFocus();
    // Makes the fonts for the dpi and puts every control at its design place scaled to it: at
    // start, and when the window moves to a monitor of another dpi.
    void ScaleTo(int dpi);

    // The controls the commands work on, named as in the design.
    std::unique_ptr<TMemo> mmoOkrypt;
    std::unique_ptr<TMemo> mmoKrypt;
    std::unique_ptr<TSpinEdit> SpinEdit1;

    // Each takes the button that sent it, as the design's handlers do, and does not use it.
    void cmdEraseClick(HWND Sender);
    void cmdAvslutaClick(HWND Sender);
    void cmdKopieraClick(HWND Sender);
    void cmdKonverteraClick(HWND Sender);
    void cmdKlistrainClick(HWND Sender);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int Scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }
    RECT Bounds(int left, int top, int width, int height) const;
    HWND MakeButton(int id, const std::wstring& caption);
    HWND MakeLabel(int id, const std::wstring& caption);
    void PlaceLabel(HWND label, int left, int top, HFONT font);
    void UseIconsFor(int dpi);
    // Gives the window the size for the design's client area at its dpi, at the place given.
    void FitFrame(int left, int top);
    template <typename Command> void RunShowingErrors(Command&& command);

    int dpi_;
    HWND window_ = nullptr;
    // The frame's size for the design at the dpi, once FitFrame has given it: the one size the
    // window takes, whoever asks for another.
    SIZE frameSize_{};
    // The control that had the focus when the window was last left, to give it back.
    HWND lastFocus_ = nullptr;
    HFONT boldFont_ = nullptr;
    HFONT regularFont_ = nullptr;
    // While a command runs, the cursor is the wait cursor.
    bool busy_ = false;
    HICON smallIcon_ = nullptr;
    HICON bigIcon_ = nullptr;
    // Each button's accelerator letter, in lower case, and the button.
    std::vector<std::pair<wchar_t, int>> accelerators_;
};
