// SPDX-License-Identifier: GPL-3.0-or-later
// A model of prose, pair by pair of letters without their case, fitted by guess/prose/fit.py.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vridomat::cli {

// How often a byte followed another in the text a model was fitted on.
struct PairCount {
    std::uint8_t previous;
    std::uint8_t byte;
    std::uint32_t count;
};

// A Windows-1252 byte with its capital turned into the small letter; every other byte as it is.
unsigned char SmallLetter(unsigned char byte);
// Whether a byte is a capital or a small letter of Windows-1252 (ß, ª and º count as small).
bool IsCapital(unsigned char byte);
bool IsSmallLetter(unsigned char byte);

// What each Windows-1252 byte above 32 costs, in bits, after each other byte in a language's
// prose, both taken in small letters: the less likely the pair, the dearer. Whether a letter is
// a capital is a matter of how the text is written, not of its language, and the guess weighs
// it apart. Bytes up to 32 (spaces, line breaks, controls) all count as 32, the word boundary.
// The counts come from real Swedish and English text (see prose/fit.py) and are compiled in.
class ProseModel {
public:
    static const ProseModel& Swedish();
    static const ProseModel& English();

    // Both bytes in small letters (see SmallLetter).
    float Cost(unsigned char previous, unsigned char byte) const {
        return cost_[previous * 256u + byte];
    }

private:
    ProseModel(const std::array<std::uint32_t, 256>& singles, std::span<const PairCount> pairs);

    std::vector<float> cost_; // 256 x 256, by previous byte, then byte
};

} // namespace vridomat::cli
