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

// The per-monitor dpi functions of Windows 10, looked up so that the program still starts on
// Windows 7, where every window has the screen's dpi.
template <typename Function> Function* FromUser32(const char* name) {
    return reinterpret_cast<Function*>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int DpiOf(HWND window) {
    static auto* const getDpiForWindow = FromUser32<UINT WINAPI(HWND)>("GetDpiForWindow");
    const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : ScreenDpi();
}

// A system metric, such as the size of an icon, at the dpi given.
int MetricForDpi(int metric, int dpi) {
    static auto* const metricForDpi = FromUser32<int WINAPI(int, UINT)>("GetSystemMetricsForDpi");
    return metricForDpi != nullptr ? metricForDpi(metric, static_cast<UINT>(dpi))
                                   : MulDiv(GetSystemMetrics(metric), dpi, ScreenDpi());
}

RECT FrameAround(RECT client, int dpi) {
    static auto* const adjustForDpi =
        FromUser32<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (adjustForDpi == nullptr ||
        !adjustForDpi(&client, kStyle, FALSE, WS_EX_CONTROLPARENT, static_cast<UINT>(dpi))) {
        AdjustWindowRectEx(&client, kStyle, FALSE, WS_EX_CONTROLPARENT);
    }
    return client;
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

// The design's controls in the order Win32 creates them: the Tab key follows it, and a screen
// reader names a box by the label created just before it. So the controls that take the focus
// come in their Tab order, each box just after its label (the label whose text is the box's
// caption); labels that name no box come last.
std::vector<const design::Control*> InCreationOrder() {
    std::vector<const design::Control*> focusable;
    std::vector<const design::Control*> labels;
    for (const design::Control& control : design::kControls) {
        (control.kind == design::Kind::Label ? labels : focusable).push_back(&control);
    }
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](const auto* a, const auto* b) { return a->tabOrder < b->tabOrder; });
    std::vector<const design::Control*> ordered;
    for (const design::Control* control : focusable) {
        const bool box =
            control->kind == design::Kind::Memo || control->kind == design::Kind::StepBox;
        const auto label = std::find_if(labels.begin(), labels.end(), [&](const auto* label) {
            return label->caption == control->caption;
        });
        if (box && label != labels.end()) {
            ordered.push_back(*label);
            labels.erase(label);
        }
        ordered.push_back(control);
    }
    ordered.insert(ordered.end(), labels.begin(), labels.end());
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

    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, kTitle.c_str(), kStyle,
                              Scaled(design::kLeft), Scaled(design::kTop), 0, 0, nullptr, nullptr,
                              instance, this);
    for (const design::Control* control : InCreationOrder()) {
        const int id = IdOf(control->name);
        switch (control->kind) {
        case design::Kind::Memo:
            (id == ID_MMO_OKRYPT ? mmoOkrypt : mmoKrypt) =
                std::make_unique<TMemo>(window_, id, control->readOnly);
            break;
        case design::Kind::Button:
            MakeButton(id, Wide(control->caption));
            accelerators_.push_back(
                {static_cast<wchar_t>(design::AcceleratorOf(control->caption)), id});
            break;
        case design::Kind::StepBox:
            SpinEdit1 = std::make_unique<TSpinEdit>(window_, id, ID_SPIN_UP, ID_SPIN_DOWN);
            break;
        case design::Kind::Label:
            MakeLabel(id, Wide(control->caption));
            break;
        }
    }
    // The monitor the window opened on gives its dpi, which the screen's may not be.
    ScaleTo(DpiOf(window_));
    FitFrame(Scaled(design::kLeft), Scaled(design::kTop));

    lastFocus_ = mmoOkrypt->Handle();
    ShowWindow(window_, SW_SHOWNORMAL);
    SetFocus(lastFocus_);
}

TForm1::~TForm1() {
    DestroyIcon(smallIcon_);
    DestroyIcon(bigIcon_);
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

void TForm1::FitFrame(int left, int top) {
    const int width = Scaled(design::kClientWidth);
    const int height = Scaled(design::kClientHeight);
    RECT frame = FrameAround({0, 0, width, height}, dpi_);
    frameSize_ = {frame.right - frame.left, frame.bottom - frame.top};
    SetWindowPos(window_, nullptr, left, top, frameSize_.cx, frameSize_.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A system may draw the frame for another dpi than the one it was asked about (Wine keeps
    // the screen's); the client area it came to says by how much.
    RECT client{};
    GetClientRect(window_, &client);
    if (client.right != width || client.bottom != height) {
        frameSize_.cx += width - client.right;
        frameSize_.cy += height - client.bottom;
        SetWindowPos(window_, nullptr, 0, 0, frameSize_.cx, frameSize_.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm1::ScaleTo(int dpi) {
    dpi_ = dpi;
    UseIconsFor(dpi);
    const HFONT oldBold = boldFont_;
    const HFONT oldRegular = regularFont_;
    boldFont_ = DesignFont(dpi_, true);
    regularFont_ = DesignFont(dpi_, false);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
    for (const design::Control& control : design::kControls) {
        const HFONT font = control.bold ? boldFont_ : regularFont_;
        const HWND handle = GetDlgItem(window_, IdOf(control.name));
        const RECT bounds = Bounds(control.left, control.top, control.width, control.height);
        switch (control.kind) {
        case design::Kind::StepBox:
            SpinEdit1->Place(bounds, font, Scaled(design::kArrowWidth));
            break;
        case design::Kind::Label:
            PlaceLabel(handle, control.left, control.top, font);
            break;
        case design::Kind::Memo:
        case design::Kind::Button:
            SetWindowPos(handle, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
                         bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
            SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            break;
        }
    }
    DeleteObject(oldBold);
    DeleteObject(oldRegular);
}

// The title bar and Alt+Tab show the icon drawn for their size at the dpi, not the 16 or 32 px
// one enlarged: each size comes from the nearest larger picture in the program.
void TForm1::UseIconsFor(int dpi) {
    // Windows Vista's common controls scale down smoothly; before them, the system stretches.
    static auto* const scaleDown =
        reinterpret_cast<HRESULT WINAPI (*)(HINSTANCE, PCWSTR, int, int, HICON*)>(
            reinterpret_cast<void (*)()>(
                GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
    const auto iconOfSize = [dpi](int metric) {
        const HINSTANCE program = GetModuleHandleW(nullptr);
        const int size = MetricForDpi(metric, dpi);
        HICON icon = nullptr;
        if (scaleDown == nullptr ||
            FAILED(scaleDown(program, MAKEINTRESOURCEW(IDI_VRIDOMAT), size, size, &icon))) {
            icon = static_cast<HICON>(
                LoadImageW(program, MAKEINTRESOURCEW(IDI_VRIDOMAT), IMAGE_ICON, size, size, 0));
        }
        return icon;
    };
    const HICON oldSmall = smallIcon_;
    const HICON oldBig = bigIcon_;
    smallIcon_ = iconOfSize(SM_CXSMICON);
    bigIcon_ = iconOfSize(SM_CXICON);
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    DestroyIcon(oldSmall);
    DestroyIcon(oldBig);
}

HWND TForm1::MakeButton(int id, const std::wstring& caption) {
    return CreateWindowExW(0, L"BUTTON", caption.c_str(),
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, window_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

HWND TForm1::MakeLabel(int id, const std::wstring& caption) {
    return CreateWindowExW(0, L"STATIC", caption.c_str(), WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0,
                           0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           nullptr, nullptr);
}

// Labels size themselves to their text, as on Linux; only their place is fixed.
void TForm1::PlaceLabel(HWND label, int left, int top, HFONT font) {
    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(label)), L'\0');
    caption.resize(static_cast<std::size_t>(
        GetWindowTextW(label, caption.data(), static_cast<int>(caption.size() + 1))));
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    SetWindowPos(label, nullptr, Scaled(left), Scaled(top), size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// An exception must never unwind through the system's message dispatch, so one that escapes a
// command is shown in an error box here, and the program goes on.
// Work on a text of megabytes takes a while, during which the window answers nothing: the
// wait cursor shows it, as in other Windows programs.
template <typename Command> void TForm1::RunShowingErrors(Command&& command) {
    busy_ = true;
    const HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const auto done = [&] {
        busy_ = false;
        SetCursor(before);
    };
    try {
        command();
        done();
    } catch (const std::exception& error) {
        done();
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
    case WM_SETCURSOR:
        // Asked for a cursor while a command runs (the window's own and its controls'): the
        // wait cursor.
        if (form != nullptr && form->busy_) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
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
    case WM_WINDOWPOSCHANGING:
        // Another program may size the window with SetWindowPos, which asks for no command:
        // the window keeps its one size, as for a maximise. Minimised, Windows sizes the
        // window's icon, which is not the window's size.
        if (form != nullptr && form->frameSize_.cx > 0 && !IsIconic(window)) {
            auto* place = reinterpret_cast<WINDOWPOS*>(lParam);
            if ((place->flags & SWP_NOSIZE) == 0) {
                place->cx = form->frameSize_.cx;
                place->cy = form->frameSize_.cy;
            }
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
    case WM_DPICHANGED:
        // Moved to a monitor of another dpi: the fonts and places for that dpi, the size for the
        // design's client area there, at the place the system suggests.
        if (form != nullptr) {
            form->ScaleTo(HIWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            form->FitFrame(suggested->left, suggested->top);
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
