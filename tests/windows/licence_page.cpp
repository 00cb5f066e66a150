// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the installer's licence page as a person sees it, for the installer test under Wine:
// the text under the licence tells which button to click, and must name the button that is
// there. Exit status 0 when it does, 1 when not, 2 when the page never showed.
#include <windows.h>

#include <string>

namespace {

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size() + 1))));
    return text;
}

struct Search {
    HWND installer = nullptr;
    std::wstring instruction; // the text that says what to click
};

BOOL CALLBACK FindInstaller(HWND window, LPARAM search) {
    if (IsWindowVisible(window) && TextOf(window).rfind(L"Vridomat", 0) == 0) {
        reinterpret_cast<Search*>(search)->installer = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindInstruction(HWND control, LPARAM search) {
    const std::wstring text = TextOf(control);
    if (text.find(L"klicka") != std::wstring::npos) {
        reinterpret_cast<Search*>(search)->instruction = text;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int wmain() {
    Search search;
    for (int i = 0; i < 400 && search.instruction.empty(); ++i) {
        Sleep(50);
        search.installer = nullptr;
        EnumWindows(&FindInstaller, reinterpret_cast<LPARAM>(&search));
        if (search.installer != nullptr) {
            EnumChildWindows(search.installer, &FindInstruction, reinterpret_cast<LPARAM>(&search));
        }
    }
    if (search.instruction.empty()) {
        return 2;
    }
    // The button that goes on, without the '&' of its accelerator.
    std::wstring caption = TextOf(GetDlgItem(search.installer, IDOK));
    if (const std::size_t accelerator = caption.find(L'&'); accelerator != std::wstring::npos) {
        caption.erase(accelerator, 1);
    }
    return search.instruction.find(L"klicka " + caption + L" ") != std::wstring::npos ? 0 : 1;
}
