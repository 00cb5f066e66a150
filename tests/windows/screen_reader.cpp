// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader reads of Vridomat's window through oleacc, for the tests under Wine.
// "names": each box and the step box's arrows must have the name and role a screen reader
// announces, the changed text be read-only, the step box tell its range, and the arrows step the
// box when a screen reader presses them; "step-value" prints the step box's value, "changed-text"
// what the box of the changed text shows, in UTF-8. Exit status 0 when it holds, 1 when not, 2 when
// the window is not there.
#include "resource.h"
#include "utf8_output.h"
#include "window_design.h"

#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

using vridomat::design::Id;

// Takes over a BSTR an IAccessible gave.
std::wstring Taken(BSTR text) {
    std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return taken;
}

VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// The client area of a control as a screen reader gets it.
struct Control {
    IAccessible* object = nullptr;
    explicit Control(HWND window) {
        const HRESULT result =
            AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                       __uuidof(IAccessible), reinterpret_cast<void**>(&object));
        if (FAILED(result)) {
            std::printf("no accessible object for window %p: error 0x%08lx\n",
                        static_cast<void*>(window), static_cast<unsigned long>(result));
        }
    }
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    ~Control() {
        if (object != nullptr) {
            object->Release();
        }
    }
    std::wstring Name() const {
        BSTR name = nullptr;
        return object != nullptr && object->get_accName(Self(), &name) == S_OK ? Taken(name) : L"";
    }
    std::wstring Value() const {
        BSTR value = nullptr;
        return object != nullptr && object->get_accValue(Self(), &value) == S_OK ? Taken(value)
                                                                                 : L"";
    }
    std::wstring Description() const {
        BSTR description = nullptr;
        return object != nullptr && object->get_accDescription(Self(), &description) == S_OK
                   ? Taken(description)
                   : L"";
    }
    long Variant(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const {
        VARIANT answer;
        VariantInit(&answer);
        const bool read =
            object != nullptr && (object->*get)(Self(), &answer) == S_OK && answer.vt == VT_I4;
        return read ? answer.lVal : -1;
    }
    long Role() const { return Variant(&IAccessible::get_accRole); }
    long State() const { return Variant(&IAccessible::get_accState); }
    bool Press() const { return object != nullptr && object->accDoDefaultAction(Self()) == S_OK; }
};

std::wstring RoleText(long role) {
    wchar_t text[64] = L"";
    GetRoleTextW(static_cast<DWORD>(role), text, 64);
    return std::to_wstring(role) + L" " + text;
}

struct Expected {
    int id;
    const wchar_t* name;
    long role;
    bool readOnly;
};

constexpr Expected kControls[] = {
    {static_cast<int>(Id::mmoOkrypt), L"Text som skall ändras", ROLE_SYSTEM_TEXT, false},
    {static_cast<int>(Id::mmoKrypt), L"Ändrad text", ROLE_SYSTEM_TEXT, true},
    {static_cast<int>(Id::SpinEdit1), L"Antal steg", ROLE_SYSTEM_SPINBUTTON, false},
    {ID_SPIN_UP, L"Öka", ROLE_SYSTEM_PUSHBUTTON, false},
    {ID_SPIN_DOWN, L"Minska", ROLE_SYSTEM_PUSHBUTTON, false},
};

bool Check(bool holds, const std::wstring& what) {
    std::printf("%s %s\n", holds ? "ok  " : "FAIL", Utf8(what).c_str());
    return holds;
}

// Polls until the step box's value is the one given, for up to ten seconds.
bool ValueBecomes(const Control& box, const std::wstring& value) {
    for (int i = 0; i < 200; ++i) {
        if (box.Value() == value) {
            return true;
        }
        Sleep(50);
    }
    return false;
}

bool NamesHold(HWND form) {
    bool all = true;
    for (const Expected& expected : kControls) {
        const Control control(GetDlgItem(form, expected.id));
        const std::wstring name = control.Name();
        const long role = control.Role();
        const bool readOnly = (control.State() & STATE_SYSTEM_READONLY) != 0;
        all &= Check(
            name == expected.name && role == expected.role && readOnly == expected.readOnly,
            L"control " + std::to_wstring(expected.id) + L": \"" + name + L"\", " + RoleText(role) +
                (readOnly ? L", read-only" : L"") + L" (expected \"" + expected.name + L"\", " +
                RoleText(expected.role) + (expected.readOnly ? L", read-only)" : L")"));
    }
    // A screen reader presses the arrows by their default action: one step up, then back.
    const Control box(GetDlgItem(form, static_cast<int>(Id::SpinEdit1)));
    const std::wstring before = box.Value();
    const long value = std::wcstol(before.c_str(), nullptr, 10);
    const std::wstring up = std::to_wstring(value + 1);
    all &= Check(!before.empty(), L"the step box's value is \"" + before + L"\"");
    // Its range is told where a screen reader asks for a description.
    const std::wstring range = box.Description();
    all &= Check(range == L"från \u221210 till 10", L"the step box's description is \"" + range +
                                                        L"\" (expected \"från \u221210 till 10\")");
    all &= Check(Control(GetDlgItem(form, ID_SPIN_UP)).Press() && ValueBecomes(box, up),
                 L"pressing Öka steps from " + before + L" to " + up);
    all &= Check(Control(GetDlgItem(form, ID_SPIN_DOWN)).Press() &&
                     ValueBecomes(box, std::to_wstring(value)),
                 L"pressing Minska steps back to " + std::to_wstring(value));
    return all;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    const HWND form = FindWindowW(L"VridomatForm", L"Vridomat");
    if (form == nullptr) {
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int status = 1;
    if (mode == L"names") {
        status = NamesHold(form) ? 0 : 1;
    } else if (mode == L"step-value") {
        const std::wstring value =
            Control(GetDlgItem(form, static_cast<int>(Id::SpinEdit1))).Value();
        std::printf("%s\n", Utf8(value).c_str());
        status = value.empty() ? 1 : 0;
    } else if (mode == L"changed-text") {
        std::printf(
            "%s\n",
            Utf8(Control(GetDlgItem(form, static_cast<int>(Id::mmoKrypt))).Value()).c_str());
        status = 0;
    }
    CoUninitialize();
    return status;
}
