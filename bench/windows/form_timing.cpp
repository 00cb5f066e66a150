// SPDX-License-Identifier: GPL-3.0-or-later
// Times Klistra in and Konvertera in the running Windows program, from another program as a
// person would cause them: a text of the size in characters given is put on the clipboard, then
// each button's command is sent and waited for. The text is the mixed text of the benchmarks, or
// with a second argument Swedish words in one paragraph ("stycke"), the same words in lines of
// about 70 characters ("rader"), one word without a space ("ord"), or that word in lines
// ("ordrader"). Prints "SIZE paste SECONDS konvertera SECONDS".
#include "mixed_text.h"
#include "window_design.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using vridomat::design::Id;

bool PutOnClipboard(const std::u16string& text) {
    if (!OpenClipboard(nullptr)) {
        return false;
    }
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    auto* target = static_cast<char16_t*>(GlobalLock(memory));
    text.copy(target, text.size());
    target[text.size()] = u'\0';
    GlobalUnlock(memory);
    const bool done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return done;
}

// Sends a button's command and waits until the window has carried it out.
double SecondsFor(HWND form, vridomat::design::Id id) {
    const int button = static_cast<int>(id);
    LARGE_INTEGER frequency;
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(form, button)));
    QueryPerformanceCounter(&end);
    return static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// Words separated by spaces, or letters without a space; with `lineLength`, a line break in
// place of the space (or between letters) once a line has that many characters.
std::u16string ShapedText(std::size_t size, bool words, std::size_t lineLength) {
    constexpr std::u16string_view kWords[] = {u"och", u"text",       u"som", u"skall",    u"ändras",
                                              u"på",  u"räksmörgås", u"ö",   u"vridomat", u"steg"};
    std::u16string text;
    text.reserve(size + 2);
    std::size_t line = 0;
    for (std::size_t i = 0; text.size() < size; ++i) {
        if (lineLength > 0 && line >= lineLength) {
            if (words && !text.empty()) {
                text.pop_back(); // the space
            }
            text += u"\r\n";
            line = 0;
        }
        if (words) {
            const std::u16string_view word = kWords[(i * 7) % std::size(kWords)];
            text.append(word);
            text += u' ';
            line += word.size() + 1;
        } else {
            text += static_cast<char16_t>(u'a' + i % 26);
            ++line;
        }
    }
    text.resize(size);
    return text;
}

std::u16string TextOfShape(std::size_t size, const wchar_t* shape) {
    constexpr std::size_t kLine = 70;
    if (std::wcscmp(shape, L"stycke") == 0) {
        return ShapedText(size, true, 0);
    }
    if (std::wcscmp(shape, L"rader") == 0) {
        return ShapedText(size, true, kLine);
    }
    if (std::wcscmp(shape, L"ord") == 0) {
        return ShapedText(size, false, 0);
    }
    if (std::wcscmp(shape, L"ordrader") == 0) {
        return ShapedText(size, false, kLine);
    }
    return MixedWindowText(size);
}

} // namespace

int wmain(int argc, wchar_t* argv[]) {
    HWND form = FindWindowW(L"VridomatForm", L"Vridomat");
    if (form == nullptr || argc < 2) {
        std::fprintf(stderr, "usage: form_timing SIZE [stycke|rader|ord|ordrader], with Vridomat "
                             "running\n");
        return 2;
    }
    const auto size = static_cast<std::size_t>(std::wcstoull(argv[1], nullptr, 10));
    if (!PutOnClipboard(TextOfShape(size, argc > 2 ? argv[2] : L"mixed"))) {
        return 1;
    }
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(static_cast<int>(Id::cmdErase), BN_CLICKED), 0);
    const double paste = SecondsFor(form, Id::cmdKlistrain);
    const double convert = SecondsFor(form, Id::cmdKonvertera);
    std::printf("%zu paste %.2f konvertera %.2f\n", size, paste, convert);
    return 0;
}
