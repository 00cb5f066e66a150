// SPDX-License-Identifier: GPL-3.0-or-later
// The step box on Win32: an EDIT with arrow buttons, their events handed to the form model.
#include "TSpinEdit.h"

#include "AccessibleRole.h"
#include "EditMenu.h"
#include "step.h"

#include <commctrl.h>
#include <oleacc.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>

#include <cstdint>
#include <string>

namespace {

constexpr wchar_t kArrowClass[] = L"VridomatArrow";

// What an arrow button keeps to draw itself while it is held.
struct ArrowState {
    vridomat::FormModel* model;
    int direction;
    bool pressed = false;
    // While pressed: whether the pointer is on the arrow.
    bool pointerOn = false;
};

// Whether the point of a mouse message is on the arrow.
bool PointerOn(HWND arrow, LPARAM at) {
    RECT area;
    GetClientRect(arrow, &area);
    return PtInRect(&area, {GET_X_LPARAM(at), GET_Y_LPARAM(at)}) != FALSE;
}

// The arrow as the system's theme draws a spin button's, or in the classic 3-D look where no
// theme is active.
void PaintArrow(HWND arrow, int direction, bool pushed) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(arrow, &paint);
    RECT area;
    GetClientRect(arrow, &area);
    if (HTHEME theme = IsAppThemed() ? OpenThemeData(arrow, L"Spin") : nullptr) {
        const int part = direction > 0 ? SPNP_UP : SPNP_DOWN;
        const int up = pushed ? UPS_PRESSED : UPS_NORMAL;
        const int down = pushed ? DNS_PRESSED : DNS_NORMAL;
        const int look = direction > 0 ? up : down;
        if (IsThemeBackgroundPartiallyTransparent(theme, part, look)) {
            DrawThemeParentBackground(arrow, dc, &area);
        }
        DrawThemeBackground(theme, dc, part, look, &area, nullptr);
        CloseThemeData(theme);
    } else {
        DrawFrameControl(dc, &area, DFC_SCROLL,
                         (direction > 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN) |
                             (pushed ? DFCS_PUSHED : 0));
    }
    EndPaint(arrow, &paint);
}

void RegisterArrowClass(WNDPROC proc) {
    WNDCLASSEXW arrowClass{};
    arrowClass.cbSize = sizeof arrowClass;
    arrowClass.lpfnWndProc = proc;
    arrowClass.hInstance = GetModuleHandleW(nullptr);
    arrowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    arrowClass.lpszClassName = kArrowClass;
    RegisterClassExW(&arrowClass);
}

// The step box's range as a screen reader tells it: "från −10 till 10".
std::wstring Range() {
    const auto number = [](std::int32_t value) {
        const std::wstring digits = std::to_wstring(value < 0 ? -std::int64_t{value} : value);
        return value < 0 ? L"\u2212" + digits : digits;
    };
    return L"från " + number(vridomat::kStepBox.minValue) + L" till " +
           number(vridomat::kStepBox.maxValue);
}

} // namespace

TSpinEdit::TSpinEdit(HWND parent, int id, int upId, int downId, vridomat::FormModel& model)
    : model_(model) {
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
                          reinterpret_cast<LONG_PTR>(new ArrowState{&model_, direction}));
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

LRESULT CALLBACK TSpinEdit::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self) {
    auto* box = reinterpret_cast<TSpinEdit*>(self);
    switch (message) {
    case WM_GETOBJECT:
        // A screen reader hears a spin button with its value, named by its label, and its range.
        if (const LRESULT answer = AnswerAccessibleRole(edit, wParam, lParam,
                                                        ROLE_SYSTEM_SPINBUTTON, nullptr, Range());
            answer != 0) {
            return answer;
        }
        break;
    case WM_CONTEXTMENU:
        ShowEditMenu(edit, lParam);
        return 0;
    case WM_SETFOCUS: {
        // Entered by Tab or Shift+Tab, the box selects its text; by the mouse, not.
        const LRESULT answer = DefSubclassProc(edit, message, wParam, lParam);
        box->model_.StepBoxEntered((GetKeyState(VK_TAB) & 0x8000) != 0);
        return answer;
    }
    case WM_KILLFOCUS: {
        // Only a move of the focus to another control of the window counts as leaving the box;
        // a switch to another program does not.
        const auto next = reinterpret_cast<HWND>(wParam);
        box->model_.StepBoxLeft(next != nullptr && IsChild(GetParent(edit), next));
        break;
    }
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

// A screen reader may keep an arrow's accessible object after the window is gone: its press
// finds the arrow's state anew each time, and none once the window is destroyed.
void TSpinEdit::PressArrow(HWND arrow) {
    if (const auto* state =
            reinterpret_cast<ArrowState*>(GetWindowLongPtrW(arrow, GWLP_USERDATA))) {
        state->model->ArrowInvoked(state->direction);
    }
}

LRESULT CALLBACK TSpinEdit::ArrowProc(HWND arrow, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<ArrowState*>(GetWindowLongPtrW(arrow, GWLP_USERDATA));
    if (state == nullptr) { // before it is made, and once it is gone
        return DefWindowProcW(arrow, message, wParam, lParam);
    }
    switch (message) {
    case WM_PAINT:
        PaintArrow(arrow, state->direction, state->pressed && state->pointerOn);
        return 0;
    case WM_GETOBJECT:
        // A button named by its window text, "Öka" or "Minska", that a screen reader can press.
        if (const LRESULT answer = AnswerAccessibleRole(
                arrow, wParam, lParam, ROLE_SYSTEM_PUSHBUTTON, [arrow] { PressArrow(arrow); });
            answer != 0) {
            return answer;
        }
        break;
    case WM_LBUTTONDOWN:
        SetCapture(arrow);
        state->pressed = true;
        state->pointerOn = true;
        InvalidateRect(arrow, nullptr, FALSE);
        state->model->ArrowPressed(state->direction);
        return 0;
    case WM_MOUSEMOVE:
        // Held down, the arrow shows itself pressed only while the pointer is on it.
        if (state->pressed) {
            const bool on = PointerOn(arrow, lParam);
            if (on != state->pointerOn) {
                state->pointerOn = on;
                InvalidateRect(arrow, nullptr, FALSE);
                state->model->ArrowPointerOn(on);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (!state->pressed) {
            return 0;
        }
        state->pressed = false;
        ReleaseCapture();
        InvalidateRect(arrow, nullptr, FALSE);
        state->model->ArrowReleased(PointerOn(arrow, lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse (a message box, a switch of program): the press ends
        // without a step.
        if (state->pressed) {
            state->pressed = false;
            InvalidateRect(arrow, nullptr, FALSE);
            state->model->ArrowCancelled();
        }
        return 0;
    case WM_THEMECHANGED:
        InvalidateRect(arrow, nullptr, TRUE);
        return 0;
    case WM_NCDESTROY:
        delete state;
        SetWindowLongPtrW(arrow, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(arrow, message, wParam, lParam);
}
