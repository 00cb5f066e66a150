// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows main window, built from the core's design table, and its five commands.
#include "Unit1.h"

#include "messages.h"
#include "resource.h"
#include "window_design.h"
#include "window_text.h"

#include <algorithm>
#include <cwctype>
#include <exception>
#include <new>
#include <string>

namespace {

namespace design = vridomat::design;

constexpr wchar_t kWindowClass[] = L"VridomatForm";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

template <typename Text> std::wstring Wide(Text text) {
    return {text.begin(), text.end()};
}

const std::wstring kTitle = Wide(design::kTitle);

// The design's "MS Sans Serif" is a bitmap font that stops growing at 20 pixels; Windows maps it
// to the outline font "Microsoft Sans Serif", which looks the same at 96 dpi and scales.
std::wstring OutlineFamily(std::string_view family) {
    return family == "MS Sans Serif" ? L"Microsoft Sans Serif" : Wide(family);
}

HFONT DesignFont(int dpi, bool bold) {
    return CreateFontW(-MulDiv(design::kFontPoints, dpi, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                       FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       OutlineFamily(design::kFontFamily).c_str());
}

// The Win32 identity of each control of the design.
int IdOf(std::string_view name) {
    constexpr std::pair<std::string_view, int> kIds[] = {
        {"mmoOkrypt", ID_MMO_OKRYPT},      {"mmoKrypt", ID_MMO_KRYPT},
        {"cmdErase", ID_CMD_ERASE},        {"cmdKonvertera", ID_CMD_KONVERTERA},
        {"cmdAvsluta", ID_CMD_AVSLUTA},    {"lblOkrypt", ID_LBL_OKRYPT},
        {"lblKrypt", ID_LBL_KRYPT},        {"SpinEdit1", ID_SPIN_EDIT},
        {"lblSteg", ID_LBL_STEG},          {"cmdKopiera", ID_CMD_KOPIERA},
        {"cmdKlistrain", ID_CMD_KLISTRAIN}};
    for (const auto& [control, id] : kIds) {
        if (control == name) {
            return id;
        }
    }
    return 0;
}

// The design's controls in the order of the Tab key, which is the order Win32 creates them in,
// then the labels, which take no focus.
std::vector<const design::Control*> InTabOrder() {
    std::vector<const design::Control*> ordered;
    for (const design::Control& control : design::kControls) {
        ordered.push_back(&control);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return static_cast<unsigned>(a->tabOrder) < static_cast<unsigned>(b->tabOrder);
    });
    return ordered;
}

// The message of an exception in Swedish: the standard library's own are English.
std::wstring MessageOf(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return Wide(vridomat::messages::kOutOfMemory);
    }
    const std::string what = error.what();
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, what.data(), static_cast<int>(what.size()), nullptr, 0);
    std::wstring message(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, what.data(), static_cast<int>(what.size()), message.data(),
                        size);
    return message;
}

} // namespace

TForm1::TForm1(HINSTANCE instance) : dpi_(ScreenDpi()) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TForm1::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_VRIDOMAT));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_VRIDOMAT), IMAGE_ICON, 16, 16, 0));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    RECT frame{0, 0, Scaled(design::kClientWidth), Scaled(design::kClientHeight)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_CONTROLPARENT);
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, kTitle.c_str(), kStyle,
                              Scaled(design::kLeft), Scaled(design::kTop), frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, instance, this);
    boldFont_ = DesignFont(dpi_, true);
    regularFont_ = DesignFont(dpi_, false);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);

    for (const design::Control* control : InTabOrder()) {
        const int id = IdOf(control->name);
        const RECT bounds = Bounds(control->left, control->top, control->width, control->height);
        const HFONT font = control->bold ? boldFont_ : regularFont_;
        switch (control->kind) {
        case design::Kind::Memo:
            // The changed text is the read-only one.
            (id == ID_MMO_OKRYPT ? mmoOkrypt : mmoKrypt) =
                std::make_unique<TMemo>(window_, id, bounds, id == ID_MMO_KRYPT, font);
            break;
        case design::Kind::Button:
            MakeButton(id, Wide(control->caption), bounds, font);
            accelerators_.push_back(
                {static_cast<wchar_t>(design::AcceleratorOf(control->caption)), id});
            break;
        case design::Kind::StepBox:
            SpinEdit1 = std::make_unique<TSpinEdit>(window_, id, ID_SPIN_UP, ID_SPIN_DOWN, bounds,
                                                    font, Scaled(design::kArrowWidth));
            break;
        case design::Kind::Label:
            MakeLabel(id, Wide(control->caption), control->left, control->top, font);
            break;
        }
    }

    lastFocus_ = mmoOkrypt->Handle();
    ShowWindow(window_, SW_SHOWNORMAL);
    SetFocus(lastFocus_);
}

TForm1::~TForm1() {
    DeleteObject(boldFont_);
    DeleteObject(regularFont_);
}

bool TForm1::HandleAccelerator(const MSG& message) {
    const bool enter = message.message == WM_KEYDOWN && message.wParam == VK_RETURN;
    const bool withAlt = message.message == WM_SYSCHAR;
    if (!enter && !withAlt && message.message != WM_CHAR) {
        return false; // most messages: mouse, paint, timers
    }
    const bool isButton = GetParent(message.hwnd) == window_ &&
                          (SendMessageW(message.hwnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0;
    // Enter presses the focused button: the window is no dialog box, whose manager would make
    // that button the default one.
    if (enter && isButton) {
        SendMessageW(message.hwnd, BM_CLICK, 0, 0);
        return true;
    }
    const bool onButton = message.message == WM_CHAR && isButton;
    if (!withAlt && !onButton) {
        return false;
    }
    const auto letter = static_cast<wchar_t>(towlower(static_cast<wint_t>(message.wParam)));
    for (const auto& [accelerator, button] : accelerators_) {
        if (accelerator == letter) {
            SendMessageW(window_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(window_, button)));
            return true;
        }
    }
    return false;
}

RECT TForm1::Bounds(int left, int top, int width, int height) const {
    return {Scaled(left), Scaled(top), Scaled(left + width), Scaled(top + height)};
}

HWND TForm1::MakeButton(int id, const std::wstring& caption, RECT bounds, HFONT font) {
    HWND button = CreateWindowExW(
        0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
        bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return button;
}

// Labels size themselves to their text, as on Linux; only their place is fixed.
HWND TForm1::MakeLabel(int id, const std::wstring& caption, int left, int top, HFONT font) {
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    HWND label =
        CreateWindowExW(0, L"STATIC", caption.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX,
                        Scaled(left), Scaled(top), size.cx, size.cy, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return label;
}

// An exception must never unwind through the system's message dispatch, so one that escapes a
// command is shown in an error box here, and the program goes on.
template <typename Command> void TForm1::RunShowingErrors(Command&& command) {
    try {
        command();
    } catch (const std::exception& error) {
        MessageBoxW(window_, MessageOf(error).c_str(), kTitle.c_str(), MB_OK | MB_ICONERROR);
    }
}

void TForm1::cmdEraseClick(HWND /*Sender*/) {
    RunShowingErrors([this] {
        mmoOkrypt->SetText({});
        mmoKrypt->SetText({});
    });
}

void TForm1::cmdAvslutaClick(HWND /*Sender*/) {
    DestroyWindow(window_);
}

void TForm1::cmdKopieraClick(HWND /*Sender*/) {
    RunShowingErrors([this] { mmoKrypt->CopySelection(); });
}

void TForm1::cmdKonverteraClick(HWND /*Sender*/) {
    RunShowingErrors([this] {
        const std::wstring source = mmoOkrypt->Text();
        std::wstring result(source.size(), L'\0');
        vridomat::ShiftWindowText(vridomat::AsUnits(source.data(), source.size()),
                                  SpinEdit1->Value(), reinterpret_cast<char16_t*>(result.data()));
        mmoKrypt->SetText(result);
    });
}

void TForm1::cmdKlistrainClick(HWND /*Sender*/) {
    RunShowingErrors([this] { mmoOkrypt->Paste(); });
}

void TForm1::RememberFocus() {
    HWND focused = GetFocus();
    if (focused != nullptr && IsChild(window_, focused)) {
        lastFocus_ = focused;
    }
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && form != nullptr) {
            switch (LOWORD(wParam)) {
            case ID_CMD_ERASE:
                form->cmdEraseClick(reinterpret_cast<HWND>(lParam));
                return 0;
            case ID_CMD_AVSLUTA:
                form->cmdAvslutaClick(reinterpret_cast<HWND>(lParam));
                return 0;
            case ID_CMD_KOPIERA:
                form->cmdKopieraClick(reinterpret_cast<HWND>(lParam));
                return 0;
            case ID_CMD_KONVERTERA:
                form->cmdKonverteraClick(reinterpret_cast<HWND>(lParam));
                return 0;
            case ID_CMD_KLISTRAIN:
                form->cmdKlistrainClick(reinterpret_cast<HWND>(lParam));
                return 0;
            default:
                break;
            }
        }
        break;
    case WM_SYSCOMMAND:
        // The window has one size: a maximise that another program asks for is refused, as the
        // window's own title bar, which has no such button, refuses it.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE) {
            return 0;
        }
        break;
    case WM_GETMINMAXINFO:
        // ShowWindow(SW_MAXIMIZE) asks for no command: maximised, the window keeps its place
        // and size, and returns to the normal state at once (WM_SIZE below).
        if (form != nullptr) {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            RECT frame{};
            GetWindowRect(window, &frame);
            limits->ptMaxSize = {frame.right - frame.left, frame.bottom - frame.top};
            limits->ptMaxPosition = {frame.left, frame.top};
            return 0;
        }
        break;
    case WM_SIZE:
        if (wParam == SIZE_MAXIMIZED) {
            PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        }
        break;
    case WM_ACTIVATE:
        // As a dialog box does: leaving the window remembers the focused control, coming back
        // gives it the focus again (through WM_SETFOCUS below).
        if (LOWORD(wParam) == WA_INACTIVE && form != nullptr) {
            form->RememberFocus();
        }
        break;
    case WM_SETFOCUS:
        if (form != nullptr && form->lastFocus_ != nullptr) {
            SetFocus(form->lastFocus_);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
