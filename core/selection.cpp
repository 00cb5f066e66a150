// SPDX-License-Identifier: GPL-3.0-or-later
// A box's selection as clipboard text.
#include "selection.h"

namespace vridomat {

namespace {

bool IsLineBreakPair(std::u16string_view text, std::size_t i) {
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

// Where the shown place `shown` lies in the text: before the character shown there, or, with
// `atEnd`, after a character whose shown form the place falls inside.
std::size_t TextIndex(std::u16string_view text, std::size_t shown, std::u16string_view lineBreak,
                      bool atEnd) {
    std::size_t place = 0;
    std::size_t at = 0;
    while (place < shown && at < text.size()) {
        std::size_t units = 1;
        std::size_t places = 1;
        if (IsLineBreakPair(text, at)) {
            units = 2;
            places = lineBreak.size();
        } else if (EndsLine(text, at)) {
            places = lineBreak.size();
        } else if (IsUnseen(text[at])) {
            places = kUnseenCodeLength;
        }
        if (!atEnd && place + places > shown) {
            break;
        }
        at += units;
        place += places;
    }
    return at;
}

} // namespace

std::u16string ClipboardTextOfSelection(std::u16string_view text, std::size_t shownStart,
                                        std::size_t shownEnd, std::u16string_view lineBreak) {
    if (shownEnd <= shownStart) {
        return {};
    }
    std::size_t start = TextIndex(text, shownStart, lineBreak, false);
    std::size_t end = TextIndex(text, shownEnd, lineBreak, true);
    ToWholeCharacters(text, start, end);
    const std::u16string_view selected = text.substr(start, end - start);
    std::u16string copied;
    copied.reserve(selected.size());
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (IsLineBreakPair(selected, i)) {
            copied += lineBreak;
            ++i;
        } else {
            copied += selected[i];
        }
    }
    ToClipboardForm(copied.data(), copied.size());
    return copied;
}

} // namespace vridomat
