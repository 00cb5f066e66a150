// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows main window, TForm1: the design's controls on Win32, bound to the form model.
#pragma once

#include "TMemo.h"
#include "TSpinEdit.h"
#include "form.h"

#include <windows.h>

#include <memory>
#include <string>

// The one main window, as on Linux: the text to change above, the changed text below, the step
// box and the five commands. Positions are those of the design at 96 dpi, scaled to the dpi of
// the monitor the window is on. What the window does is the form model's; this is its Win32
// side: the controls, their events handed to the model, and the operations the model calls.
class TForm1 final : public vridomat::FormControls {
public:
    explicit TForm1(HINSTANCE instance);
    ~TForm1() override;

    HWND Handle() const { return window_; }
    // Hands a key to the model before the dialog manager sees it: the model decides which keys
    // press buttons, step or beep. True when the message is dealt with and must not go on.
    bool HandleKey(const MSG& message);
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

    // FormControls, for the model.
    std::u16string Text(vridomat::Id box) override;
    void SetText(vridomat::Id box, std::u16string_view shown) override;
    bool EditedSinceSet(vridomat::Id box) override;
    vridomat::Selection SelectionOf(vridomat::Id box) override;
    void SelectAll(vridomat::Id box) override;
    void Focus(vridomat::Id control) override;
    void PutOnClipboard(std::u16string_view text) override;
    bool PasteAtCaret(vridomat::Id box) override;
    void Beep() override;
    void Close() override;
    void Announce(std::u16string_view message) override;
    void ShowError(std::u16string_view title, std::u16string_view message) override;
    void StartRepeatTimer(int milliseconds) override;
    void StopRepeatTimer() override;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    int Scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }
    RECT Bounds(int left, int top, int width, int height) const;
    HWND Control(vridomat::Id id) const;
    TMemo& Memo(vridomat::Id box) const;
    HWND MakeButton(vridomat::Id id, const std::wstring& caption);
    HWND MakeLabel(vridomat::Id id, const std::wstring& caption);
    void PlaceLabel(HWND label, int left, int top, HFONT font);
    void UseIconsFor(int dpi);
    // Gives the window the size for the design's client area at its dpi, at the place given.
    void FitFrame(int left, int top);
    // The design's control that has the focus, or None.
    vridomat::Id FocusedControl() const;
    // Runs a call of the model that may take a while, with the wait cursor.
    template <typename Work> void Busy(Work&& work);

    int dpi_;
    HWND window_ = nullptr;
    vridomat::FormModel model_;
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
};
