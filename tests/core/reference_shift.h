// SPDX-License-Identifier: GPL-3.0-or-later
// The window's conversion written out from its rule alone, for the tests to hold the program's
// to: nothing here comes from the program's own code, its code-page table included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

// Windows-1252 from 0x80 to 0x9F as the code page's own chart gives it; 0 where it defines no
// character. Every other byte is the Latin-1 character of the same value.
inline constexpr char16_t kChart80To9F[32] = {
    u'€', 0,    u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š', u'‹', u'Œ', 0, u'Ž', 0,
    0,    u'‘', u'’', u'“', u'”', u'•', u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0, u'ž', u'Ÿ'};

// The character of a byte; the five undefined bytes read as the C1 control of their value.
inline char16_t CharacterOf(unsigned byte) {
    if (byte >= 0x80 && byte <= 0x9F && kChart80To9F[byte - 0x80] != 0) {
        return kChart80To9F[byte - 0x80];
    }
    return static_cast<char16_t>(byte);
}

// Per character: one that Windows-1252 holds with a byte above 32 moves by the step modulo 256
// and is read back through the code page; every other one (controls, the space, characters
// outside the code page, surrogate halves) is unchanged.
inline std::u16string Shift(std::u16string_view text, std::int64_t step) {
    static const auto byteOf = [] {
        std::vector<int> bytes(0x10000, -1);
        for (unsigned byte = 0; byte < 256; ++byte) {
            bytes[CharacterOf(byte)] = static_cast<int>(byte);
        }
        return bytes;
    }();
    const auto move = static_cast<unsigned>(((step % 256) + 256) % 256);
    std::u16string result;
    for (const char16_t c : text) {
        const int byte = byteOf[c];
        result.push_back(byte > 32 ? CharacterOf((static_cast<unsigned>(byte) + move) % 256) : c);
    }
    return result;
}

} // namespace reference
