// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows main window, built from the core's design table and bound to the form model.
#include "Unit1.h"

#include "resource.h"
#include "window_design.h"

#include <oleauto.h>

#include <algorithm>
#include <exception>
#include <new>
#include <string>

namespace {

namespace design = vridomat::design;
using vridomat::Id;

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

// The design's controls in the order Win32 creates them: the Tab key follows it, and a screen
// reader names a box by the label created just before it. So the controls that take the focus
// come in their Tab order, each box just after the label that names it; labels that name no box
// come last.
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
        const auto label = std::find_if(labels.begin(), labels.end(), [&](const auto* label) {
            return label->names == control->id;
        });
        if (label != labels.end()) {
            ordered.push_back(*label);
            labels.erase(label);
        }
        ordered.push_back(control);
    }
    ordered.insert(ordered.end(), labels.begin(), labels.end());
    return ordered;
}

constexpr UINT_PTR kRepeatTimer = 1;

// Text boxes of Windows take "\r\n" for a line break.
constexpr vridomat::BoxStyle kBoxStyle{u"\r\n"};

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size() + 1))));
    return text;
}

std::u16string Units(const std::wstring& text) {
    return {text.begin(), text.end()};
}

wchar_t DecimalPoint() {
    wchar_t point[4] = L".";
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, point, 4);
    return point[0];
}

} // namespace

TForm1::TForm1(HINSTANCE instance) : dpi_(ScreenDpi()), model_(*this, kBoxStyle) {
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
        const Id id = control->id;
        switch (control->kind) {
        case design::Kind::Memo:
            (id == Id::mmoOkrypt ? mmoOkrypt : mmoKrypt) = std::make_unique<TMemo>(
                window_, static_cast<int>(id), control->readOnly, [this, id] {
                    try {
                        if (const auto copied = model_.CopiedText(id)) {
                            PutOnClipboard(*copied);
                        }
                    } catch (const std::exception& error) {
                        model_.ReportFailure(error);
                    }
                });
            break;
        case design::Kind::Button:
            MakeButton(id, Wide(control->caption));
            break;
        case design::Kind::StepBox:
            SpinEdit1 = std::make_unique<TSpinEdit>(window_, static_cast<int>(id), ID_SPIN_UP,
                                                    ID_SPIN_DOWN, model_);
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

HWND TForm1::Control(Id id) const {
    return GetDlgItem(window_, static_cast<int>(id));
}

Id TForm1::FocusedControl() const {
    const HWND focused = GetFocus();
    if (focused == nullptr || GetParent(focused) != window_) {
        return Id::None;
    }
    const int id = GetDlgCtrlID(focused);
    for (const design::Control& control : design::kControls) {
        if (static_cast<int>(control.id) == id) {
            return control.id;
        }
    }
    return Id::None;
}

bool TForm1::HandleKey(const MSG& message) {
    const Id focused = FocusedControl();
    vridomat::KeyPress key;
    const wchar_t typed = static_cast<wchar_t>(message.wParam);
    switch (message.message) {
    case WM_KEYDOWN:
        switch (message.wParam) {
        case VK_RETURN:
            key.key = vridomat::Key::Enter;
            break;
        case VK_ESCAPE:
            key.key = vridomat::Key::Escape;
            break;
        case VK_UP:
            key.key = vridomat::Key::Up;
            break;
        case VK_DOWN:
            key.key = vridomat::Key::Down;
            break;
        default:
            return false; // every other key is known by the character it types
        }
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        key.text = std::u16string_view(reinterpret_cast<const char16_t*>(&typed), 1);
        key.alt = message.message == WM_SYSCHAR;
        break;
    default:
        return false; // most messages: mouse, paint, timers
    }
    key.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    key.decimalSeparator = DecimalPoint();
    // Only a key that presses a button may take a while: typing keeps the usual cursor.
    if (vridomat::RouteKey(focused, key).kind != vridomat::KeyAction::Press) {
        return model_.KeyPressed(focused, key);
    }
    bool handled = false;
    Busy([&] { handled = model_.KeyPressed(focused, key); });
    return handled;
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
        const HWND handle = Control(control.id);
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

HWND TForm1::MakeButton(Id id, const std::wstring& caption) {
    return CreateWindowExW(0, L"BUTTON", caption.c_str(),
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, window_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

HWND TForm1::MakeLabel(Id id, const std::wstring& caption) {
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

// Work on a text of megabytes takes a while, during which the window answers nothing: the
// wait cursor shows it, as in other Windows programs.
template <typename Work> void TForm1::Busy(Work&& work) {
    struct Cursor {
        explicit Cursor(bool& busy)
            : busy(busy), before(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {
            busy = true;
        }
        ~Cursor() {
            busy = false;
            SetCursor(before);
        }
        bool& busy;
        HCURSOR before;
    } cursor(busy_);
    work();
}

void TForm1::cmdEraseClick(HWND /*Sender*/) {
    model_.cmdEraseClick();
}

void TForm1::cmdAvslutaClick(HWND /*Sender*/) {
    model_.cmdAvslutaClick();
}

void TForm1::cmdKopieraClick(HWND /*Sender*/) {
    model_.cmdKopieraClick();
}

void TForm1::cmdKonverteraClick(HWND /*Sender*/) {
    model_.cmdKonverteraClick();
}

void TForm1::cmdKlistrainClick(HWND /*Sender*/) {
    model_.cmdKlistrainClick();
}

TMemo& TForm1::Memo(Id box) const {
    return box == Id::mmoOkrypt ? *mmoOkrypt : *mmoKrypt;
}

std::u16string TForm1::Text(Id box) {
    if (box == Id::SpinEdit1) {
        return Units(WindowText(Control(box)));
    }
    return Memo(box).Text();
}

void TForm1::SetText(Id box, std::u16string_view shown) {
    if (box == Id::SpinEdit1) {
        SetWindowTextW(Control(box), std::wstring(shown.begin(), shown.end()).c_str());
        return;
    }
    Memo(box).Show(shown);
}

bool TForm1::EditedSinceSet(Id box) {
    return SendMessageW(Control(box), EM_GETMODIFY, 0, 0) != 0;
}

vridomat::Selection TForm1::SelectionOf(Id box) {
    return Memo(box).Selection();
}

void TForm1::SelectAll(Id box) {
    SendMessageW(Control(box), EM_SETSEL, 0, -1);
}

void TForm1::Focus(Id control) {
    SetFocus(Control(control));
}

void TForm1::PutOnClipboard(std::u16string_view text) {
    if (!OpenClipboard(window_)) {
        return;
    }
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory != nullptr) {
        auto* target = static_cast<char16_t*>(GlobalLock(memory));
        text.copy(target, text.size());
        target[text.size()] = u'\0';
        GlobalUnlock(memory);
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

bool TForm1::PasteAtCaret(Id box) {
    return Memo(box).Paste();
}

// Windows 10's notification of UI Automation, looked up so that the program still starts where
// it is missing; there a screen reader hears the command's result where the focus is instead.
void TForm1::Announce(std::u16string_view message) {
    using HostProvider = HRESULT WINAPI(HWND, IUnknown**);
    using RaiseNotification = HRESULT WINAPI(IUnknown*, int, int, BSTR, BSTR);
    static const HMODULE automation = LoadLibraryW(L"uiautomationcore.dll");
    if (automation == nullptr) {
        return;
    }
    static auto* const hostProvider = reinterpret_cast<HostProvider*>(
        reinterpret_cast<void (*)()>(GetProcAddress(automation, "UiaHostProviderFromHwnd")));
    static auto* const raise = reinterpret_cast<RaiseNotification*>(
        reinterpret_cast<void (*)()>(GetProcAddress(automation, "UiaRaiseNotificationEvent")));
    IUnknown* provider = nullptr;
    if (hostProvider == nullptr || raise == nullptr || FAILED(hostProvider(window_, &provider)) ||
        provider == nullptr) {
        return;
    }
    constexpr int kActionCompleted = 2;     // NotificationKind_ActionCompleted
    constexpr int kImportantMostRecent = 1; // NotificationProcessing_ImportantMostRecent
    BSTR text = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(message.data()),
                                  static_cast<UINT>(message.size()));
    BSTR activity = SysAllocString(L"Vridomat");
    raise(provider, kActionCompleted, kImportantMostRecent, text, activity);
    SysFreeString(text);
    SysFreeString(activity);
    provider->Release();
}

void TForm1::Beep() {
    MessageBeep(MB_OK);
}

void TForm1::Close() {
    DestroyWindow(window_);
}

void TForm1::ShowError(std::u16string_view title, std::u16string_view message) {
    busy_ = false;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    MessageBoxW(window_, std::wstring(message.begin(), message.end()).c_str(),
                std::wstring(title.begin(), title.end()).c_str(), MB_OK | MB_ICONERROR);
}

void TForm1::StartRepeatTimer(int milliseconds) {
    SetTimer(window_, kRepeatTimer, static_cast<UINT>(milliseconds), nullptr);
}

void TForm1::StopRepeatTimer() {
    KillTimer(window_, kRepeatTimer);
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
            const auto sender = reinterpret_cast<HWND>(lParam);
            const auto id = static_cast<Id>(LOWORD(wParam));
            const auto command = id == Id::cmdErase        ? &TForm1::cmdEraseClick
                                 : id == Id::cmdAvsluta    ? &TForm1::cmdAvslutaClick
                                 : id == Id::cmdKopiera    ? &TForm1::cmdKopieraClick
                                 : id == Id::cmdKonvertera ? &TForm1::cmdKonverteraClick
                                 : id == Id::cmdKlistrain  ? &TForm1::cmdKlistrainClick
                                                           : nullptr;
            if (command != nullptr) {
                form->Busy([&] { (form->*command)(sender); });
                return 0;
            }
        }
        if (HIWORD(wParam) == EN_CHANGE && static_cast<Id>(LOWORD(wParam)) == Id::mmoOkrypt &&
            form != nullptr && form->mmoOkrypt) {
            form->mmoOkrypt->Changed();
            return 0;
        }
        // A screen reader hears the step as it changes, by a key, an arrow or typing, as it
        // hears a spin button's.
        if (HIWORD(wParam) == EN_CHANGE && static_cast<Id>(LOWORD(wParam)) == Id::SpinEdit1) {
            NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, reinterpret_cast<HWND>(lParam), OBJID_CLIENT,
                           CHILDID_SELF);
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == kRepeatTimer && form != nullptr) {
            form->model_.RepeatTimerFired();
            return 0;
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
