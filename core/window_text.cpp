// SPDX-License-Identifier: GPL-3.0-or-later
// A window's text under the shift, its shown form and its clipboard form.
#include "window_text.h"

#include "control_pictures.h"
#include "cp1252.h"
#include "shift_table.h"

#include <array>

namespace vridomat {

namespace {

// No byte can be mistaken for this mark: bytes run from 0 to 255, and the signed 16-bit type holds
// that range and -1 alike.
constexpr std::int16_t kKept = -1;

// For every UTF-16 code unit, its Windows-1252 byte, or kKept where the code page has no such
// character (surrogate halves included). One look-up a unit keeps texts of other scripts as
// quick to convert as Latin ones.
const std::array<std::int16_t, 0x10000>& ByteOfUnit() {
    // Built at the first call and kept for the life of the program. C++ makes the initialisation
    // of a local static thread-safe, so two first conversions at once share one table.
    static const auto table = [] {
        std::array<std::int16_t, 0x10000> bytes{};
        for (std::size_t unit = 0; unit < bytes.size(); ++unit) {
            const int byte = cp1252::FromCodePoint(static_cast<char32_t>(unit));
            bytes[unit] = static_cast<std::int16_t>(byte == cp1252::kUnmapped ? kKept : byte);
        }
        return bytes;
    }();
    return table;
}

} // namespace

void ShiftWindowText(std::u16string_view text, std::int32_t step, char16_t* out) noexcept {
    // The character each byte becomes under this step, built once a conversion.
    const ShiftTable shifted = MakeShiftTable(step);
    const auto& byteOfUnit = ByteOfUnit();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const std::int16_t byte = byteOfUnit[unit];
        // A kept unit is copied, so a surrogate pair goes through as two unchanged halves. With
        // step 1, 'å' is byte 0xE5 and comes out as the character of 0xE6, 'æ'.
        out[i] = byte == kKept ? unit : shifted[static_cast<std::uint8_t>(byte)];
    }
}

std::u16string ShiftWindowText(std::u16string_view text, std::int32_t step) {
    // The string must have its full size first, as the other overload writes through the pointer
    // and cannot grow it.
    std::u16string result(text.size(), u'\0');
    ShiftWindowText(text, step, result.data());
    return result;
}

bool EndsLine(std::u16string_view text, std::size_t i) noexcept {
    return text[i] == u'\n';
}

bool ShownAsPicture(std::u16string_view text, std::size_t i) noexcept {
    const char16_t c = text[i];
    if (c == u'\t' || !HasControlPicture(c) || EndsLine(text, i)) {
        return false;
    }
    // A carriage return in the last place has no line feed after it, so it counts as lone and gets
    // a picture.
    return !(c == u'\r' && i + 1 < text.size() && EndsLine(text, i + 1));
}

bool IsUnseen(char16_t c) noexcept {
    return c == 0xAD || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

std::u16string ShownForm(std::u16string_view text, std::u16string_view lineBreak) {
    constexpr std::u16string_view kHexDigits = u"0123456789ABCDEF";
    std::u16string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            shown += lineBreak;
            // The line feed of the pair is skipped, or one line break would be shown as two.
            ++i;
        } else if (EndsLine(text, i)) {
            shown += lineBreak;
        } else if (IsUnseen(c)) {
            // Two hex digits are enough because IsUnseen accepts no unit above 0xFF: 0xAD gives
            // 'A' from its high half and 'D' from its low one.
            shown += {u'\u27E8', kHexDigits[c >> 4], kHexDigits[c & 0xF], u'\u27E9'};
        } else {
            shown += ShownAsPicture(text, i) ? ControlPicture(c) : c;
        }
    }
    return shown;
}

std::u16string PastedForm(std::u16string_view text) {
    std::u16string pasted(text);
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        if (pasted[i] == u'\r' && !(i + 1 < pasted.size() && pasted[i + 1] == u'\n')) {
            // One unit replaces one unit, so the length and the later positions stay as they were.
            pasted[i] = ControlPicture(u'\r');
        }
    }
    return pasted;
}

void FromBoxText(std::u16string& text) noexcept {
    for (char16_t& c : text) {
        if (c == ControlPicture(u'\r')) {
            c = u'\r';
        }
    }
}

void ToWholeCharacters(std::u16string_view text, std::size_t& start, std::size_t& end) noexcept {
    const auto splitsPair = [&text](std::size_t at) {
        return at > 0 && at < text.size() && text[at - 1] >= 0xD800 && text[at - 1] <= 0xDBFF &&
               text[at] >= 0xDC00 && text[at] <= 0xDFFF;
    };
    // The start moves down and the end up, so the selection can grow but not shrink. With a pair
    // at 0 and 1, the empty selection [1, 1) becomes [0, 2), the whole character.
    if (splitsPair(start)) {
        --start;
    }
    if (splitsPair(end)) {
        ++end;
    }
}

void ToClipboardForm(char16_t* units, std::size_t size) noexcept {
    for (std::size_t i = 0; i < size; ++i) {
        if (units[i] == u'\0') {
            units[i] = ControlPicture(0);
        }
    }
}

} // namespace vridomat
