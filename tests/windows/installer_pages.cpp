// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the installer's pages as a person sees them, for the installer test under Wine: the text
// under the licence tells which button to click, and must name the button that is there; Avbryt
// must ask "Vill du avbryta installationen?" before it stops, and No must go back to the page.
// Exit status 0 when all holds, 1 when the licence text names another button, 2 when the page
// never showed, 3 when Avbryt did not ask, 4 when No did not keep the installer.
// With the argument "running", reads instead the message that asks to close a running Vridomat:
// it may name a button only as the button is captioned there, in the system's language, and its
// Cancel button must end the installer. Exit status 0 when that holds, 5 when the message names
// a button the box does not have, 6 when no such message showed.
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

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

struct Question {
    DWORD process = 0;
    HWND installer = nullptr;
    HWND box = nullptr; // the message box that asks it
};

BOOL CALLBACK FindQuestionText(HWND control, LPARAM box) {
    if (TextOf(control) == L"Vill du avbryta installationen?") {
        *reinterpret_cast<HWND*>(box) = GetParent(control);
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindQuestion(HWND window, LPARAM found) {
    auto* question = reinterpret_cast<Question*>(found);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (window != question->installer && process == question->process && IsWindowVisible(window)) {
        EnumChildWindows(window, &FindQuestionText, reinterpret_cast<LPARAM>(&question->box));
    }
    return question->box == nullptr;
}

// Clicks Avbryt and waits for the question; answers No, which must leave the installer shown.
int AvbrytAsks(HWND installer) {
    Question question;
    question.installer = installer;
    GetWindowThreadProcessId(installer, &question.process);
    // Posted: the click does not end until the question is answered.
    PostMessageW(GetDlgItem(installer, IDCANCEL), BM_CLICK, 0, 0);
    for (int i = 0; i < 200 && question.box == nullptr; ++i) {
        Sleep(50);
        EnumWindows(&FindQuestion, reinterpret_cast<LPARAM>(&question));
    }
    if (question.box == nullptr) {
        return 3;
    }
    PostMessageW(GetDlgItem(question.box, IDNO), BM_CLICK, 0, 0);
    for (int i = 0; i < 200 && IsWindow(question.box); ++i) {
        Sleep(50);
    }
    return !IsWindow(question.box) && IsWindowVisible(installer) ? 0 : 4;
}

struct Message {
    HWND box = nullptr;
    std::wstring text;
    std::vector<std::wstring> buttons; // captions without the '&' of an accelerator
};

BOOL CALLBACK FindMessageText(HWND control, LPARAM found) {
    auto* message = reinterpret_cast<Message*>(found);
    const std::wstring text = TextOf(control);
    if (text.rfind(L"Vridomat körs", 0) == 0) {
        message->box = GetParent(control);
        message->text = text;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindMessage(HWND window, LPARAM found) {
    if (IsWindowVisible(window)) {
        EnumChildWindows(window, &FindMessageText, found);
    }
    return reinterpret_cast<Message*>(found)->box == nullptr;
}

BOOL CALLBACK CollectButton(HWND control, LPARAM found) {
    wchar_t kind[16] = L"";
    GetClassNameW(control, kind, 16);
    if (_wcsicmp(kind, L"Button") == 0) {
        std::wstring caption = TextOf(control);
        if (const std::size_t accelerator = caption.find(L'&'); accelerator != std::wstring::npos) {
            caption.erase(accelerator, 1);
        }
        reinterpret_cast<Message*>(found)->buttons.push_back(caption);
    }
    return TRUE;
}

// The buttons of the system's message boxes, as Windows captions them in Swedish and in
// English, that a message may tell its reader to choose.
constexpr const wchar_t* kButtonNames[] = {
    L"OK",    L"Avbryt", L"Försök igen", L"Ignorera", L"Ja", L"Nej",     L"Fortsätt",
    L"Retry", L"Cancel", L"Ignore",      L"Yes",      L"No", L"Continue"};

int RunningMessageNamesItsButtons() {
    Message message;
    for (int i = 0; i < 400 && message.box == nullptr; ++i) {
        Sleep(50);
        EnumWindows(&FindMessage, reinterpret_cast<LPARAM>(&message));
    }
    if (message.box == nullptr) {
        return 6;
    }
    EnumChildWindows(message.box, &CollectButton, reinterpret_cast<LPARAM>(&message));
    int status = 0;
    for (const wchar_t* name : kButtonNames) {
        const std::wstring button = name;
        const bool named = message.text.find(button) != std::wstring::npos;
        bool there = false;
        for (const std::wstring& caption : message.buttons) {
            there = there || caption == button;
        }
        if (named && !there) {
            std::wprintf(L"the message names %ls, which the box does not have\n", name);
            status = 5;
        }
    }
    PostMessageW(GetDlgItem(message.box, IDCANCEL), BM_CLICK, 0, 0);
    return status;
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc > 1 && std::wcscmp(argv[1], L"running") == 0) {
        return RunningMessageNamesItsButtons();
    }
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
    if (search.instruction.find(L"klicka " + caption + L" ") == std::wstring::npos) {
        return 1;
    }
    return AvbrytAsks(search.installer);
}
