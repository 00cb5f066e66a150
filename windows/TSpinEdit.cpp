// SPDX-License-Identifier: GPL-3.0-or-later
// The step box on Win32: an EDIT with arrow buttons that repeat, its keys and clamping.
#include "TSpinEdit.h"

#include "step.h"
#include "window_text.h"

#include <commctrl.h>

#include <string>

namespace {

constexpr wchar_t kArrowClass[] = L"VridomatArrow";
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatDelayMs = vridomat::kStepBox.repeatDelayMs;
constexpr UINT kRepeatIntervalMs = vridomat::kStepBox.repeatIntervalMs;

// What an arrow button keeps while it is held.
struct ArrowState {
    TSpinEdit* box;
    int direction;
    bool pressed = false;
    bool repeated = false;
};

void RegisterArrowClass(WNDPROC proc) {
    WNDCLASSEXW arrowClass{};
    arrowClass.cbSize = sizeof arrowClass;
    arrowClass.lpfnWndProc = proc;
    arrowClass.hInstance = GetModuleHandleW(nullptr);
    arrowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    arrowClass.lpszClassName = kArrowClass;
    RegisterClassExW(&arrowClass);
}

wchar_t DecimalPoint() {
    wchar_t point[4] = L".";
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, point, 4);
    return point[0];
}

} // namespace

TSpinEdit::TSpinEdit(HWND parent, int id, int upId, int downId) {
    RegisterArrowClass(&TSpinEdit::ArrowProc);
    edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"1",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SetWindowSubclass(edit_, &TSpinEdit::EditProc, 0, reinterpret_cast<DWORD_PTR>(this));
    const auto makeArrow = [&](const wchar_t* name, int arrowId, int direction) {
        HWND arrow = CreateWindowExW(0, kArrowClass, name, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                     parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(arrowId)),
                                     nullptr, nullptr);
        SetWindowLongPtrW(arrow, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(new ArrowState{this, direction}));
        return arrow;
    };
    // Named as screen readers should call them.
    up_ = makeArrow(L"Öka", upId, +1);
    down_ = makeArrow(L"Minska", downId, -1);
}

void TSpinEdit::Place(RECT bounds, HFONT font, int arrowWidth) {
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const int upperHeight = height / 2;
    constexpr UINT kKeep = SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(edit_, nullptr, bounds.left, bounds.top, width - arrowWidth, height, kKeep);
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SetWindowPos(up_, nullptr, bounds.right - arrowWidth, bounds.top, arrowWidth, upperHeight,
                 kKeep);
    SetWindowPos(down_, nullptr, bounds.right - arrowWidth, bounds.top + upperHeight, arrowWidth,
                 height - upperHeight, kKeep);
}

std::int32_t TSpinEdit::Value() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit_)), L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(edit_, text.data(), static_cast<int>(text.size() + 1))));
    return vridomat::ReadStepBox(vridomat::AsUnits(text.data(), text.size()), kMinValue);
}

void TSpinEdit::setValue(std::int64_t value) {
    SetWindowTextW(edit_,
                   std::to_wstring(vridomat::ClampStep(value, kMinValue, kMaxValue)).c_str());
}

void TSpinEdit::StepBy(int direction) {
    setValue(std::int64_t{Value()} + direction);
}

bool TSpinEdit::KeyIsRefused(wchar_t c) {
    return !vridomat::StepBoxTakes(c, DecimalPoint());
}

LRESULT CALLBACK TSpinEdit::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self) {
    auto* box = reinterpret_cast<TSpinEdit*>(self);
    switch (message) {
    case WM_GETDLGCODE:
        // Up and Down step the box instead of moving the focus.
        return DefSubclassProc(edit, message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN) {
            box->StepBy(wParam == VK_UP ? +1 : -1);
            return 0;
        }
        break;
    case WM_CHAR:
        if (KeyIsRefused(static_cast<wchar_t>(wParam))) {
            MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_KILLFOCUS: {
        // Only a move of the focus to another control of the window counts as leaving the box;
        // a switch to another program does not.
        const auto next = reinterpret_cast<HWND>(wParam);
        if (next != nullptr && IsChild(GetParent(edit), next)) {
            const std::int32_t value = box->Value();
            if (value != vridomat::ClampStep(value, kMinValue, kMaxValue)) {
                box->setValue(value);
            }
        }
        break;
    }
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

LRESULT CALLBACK TSpinEdit::ArrowProc(HWND arrow, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<ArrowState*>(GetWindowLongPtrW(arrow, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(arrow, &paint);
        RECT area;
        GetClientRect(arrow, &area);
        UINT look = state != nullptr && state->direction > 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN;
        if (state != nullptr && state->pressed) {
            look |= DFCS_PUSHED;
        }
        DrawFrameControl(dc, &area, DFC_SCROLL, look);
        EndPaint(arrow, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetFocus(state->box->edit_);
        SetCapture(arrow);
        state->pressed = true;
        state->repeated = false;
        SetTimer(arrow, kRepeatTimer, kRepeatDelayMs, nullptr);
        InvalidateRect(arrow, nullptr, FALSE);
        return 0;
    case WM_TIMER:
        if (state->pressed) {
            state->repeated = true;
            state->box->StepBy(state->direction);
            SetTimer(arrow, kRepeatTimer, kRepeatIntervalMs, nullptr);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!state->pressed) {
            return 0;
        }
        KillTimer(arrow, kRepeatTimer);
        ReleaseCapture();
        state->pressed = false;
        InvalidateRect(arrow, nullptr, FALSE);
        RECT area;
        GetClientRect(arrow, &area);
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!state->repeated && PtInRect(&area, at)) {
            state->box->StepBy(state->direction);
        }
        return 0;
    }
    case WM_NCDESTROY:
        delete state;
        SetWindowLongPtrW(arrow, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(arrow, message, wParam, lParam);
}
