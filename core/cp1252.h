// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1252 code page: every byte's character, and the byte of a character.
#pragma once

#include <array>
#include <cstdint>

// Windows-1252, the 8-bit code page that shifted texts are made of. Every one of the 256 bytes
// has a code point, so any shifted text can be shown and read back without loss.
namespace vridomat::cp1252 {

namespace detail {
// Bytes 0x80-0x9F. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for the C1 controls of the same value.
inline constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace detail

inline constexpr int kUnmapped = -1;

// The code point that a byte stands for; always in the Basic Multilingual Plane.
constexpr char16_t ToCodePoint(unsigned char byte) noexcept {
    return byte >= 0x80 && byte < 0xA0 ? detail::kHighControls[byte - 0x80] : char16_t{byte};
}

// The byte that holds a code point, or kUnmapped when Windows-1252 has no such character.
constexpr int FromCodePoint(char32_t codePoint) noexcept {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<int>(codePoint);
    }
    for (int i = 0; i < 32; ++i) {
        if (detail::kHighControls[i] == codePoint) {
            return 0x80 + i;
        }
    }
    return kUnmapped;
}

} // namespace vridomat::cp1252
