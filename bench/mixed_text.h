// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cp1252.h"

#include <cstddef>
#include <random>
#include <string>

// A text of the kind people shift: mostly letters, with spaces, line breaks and Western
// European letters from the upper half of the code page. The seed is fixed so runs compare.
inline std::string MixedAnsiText(std::size_t size) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                        "0123456789.,;:!?-\xE5\xE4\xF6\xC5\xC4\xD6\xE9\xFC\xFF\x80";
    std::mt19937 random(1252);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kAlphabet - 2);
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        const int roll = pick(random);
        if (roll < 15) {
            text[i] = ' ';
        } else if (roll < 17 && i + 1 < size) {
            text[i++] = '\r';
            text[i] = '\n';
        } else {
            text[i] = kAlphabet[letter(random)];
        }
    }
    return text;
}

// The same text as a window holds it, each byte as its Windows-1252 character.
inline std::u16string MixedWindowText(std::size_t size) {
    const std::string bytes = MixedAnsiText(size);
    std::u16string text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[i] = vridomat::cp1252::ToCodePoint(static_cast<unsigned char>(bytes[i]));
    }
    return text;
}
