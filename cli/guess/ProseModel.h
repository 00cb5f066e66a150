// SPDX-License-Identifier: GPL-3.0-or-later
// A model of prose, letter by letter after the two before it, fitted by guess/prose/fit.py.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vridomat::cli {

// A Windows-1252 byte with its capital turned into the small letter; every other byte as it is.
unsigned char SmallLetter(unsigned char byte);
// Whether a byte is a capital or a small letter of Windows-1252 (ß, ª and º count as small).
bool IsCapital(unsigned char byte);
bool IsSmallLetter(unsigned char byte);

// What each Windows-1252 byte above 32 costs, in bits, after the two bytes before it in a
// language's prose, all taken in small letters: the less likely, the dearer. Whether a letter
// is a capital is a matter of how the text is written, not of its language, and the guess weighs
// it apart. Bytes up to 32 (spaces, line breaks, controls) all count as one, the word boundary,
// and what it costs that a word ends where it does is told as well.
//
// The model knows bytes by their sort (see Sort): each common one a sort of its own, the digits
// one, the marks that end a sentence one, the rare bytes one, so that every pair of sorts before
// a byte has its own odds and the table stays small. The counts come from real Swedish and
// English text (see prose/fit.py) and are compiled in.
class ProseModel {
public:
    static constexpr unsigned kSorts = 64;
    static constexpr unsigned kBoundarySort = 0;

    static const ProseModel& Swedish();
    static const ProseModel& English();

    // The sort of a byte in small letters (see SmallLetter), the same in both languages.
    static unsigned Sort(unsigned char small) { return Sorts().sort[small]; }

    // A byte in small letters after bytes of the sorts `first` and `second`.
    float Cost(unsigned first, unsigned second, unsigned char small) const {
        return cost_[(first * kSorts + second) * kSorts + Sort(small)] + withinSort_[small];
    }
    // That a word ends after bytes of the sorts `first` and `second`.
    float EndCost(unsigned first, unsigned second) const {
        return cost_[(first * kSorts + second) * kSorts + kBoundarySort];
    }

private:
    struct SortTable {
        std::array<std::uint8_t, 256> sort{};
        std::array<bool, kSorts> sign{}; // a sort that is one sign of its own: no letter, no digit
    };
    static const SortTable& Sorts();

    ProseModel(std::span<const std::uint32_t> triples, std::span<const std::uint16_t> counts);

    std::vector<float> cost_;             // kSorts³, by the two sorts before, then the sort
    std::array<float, 256> withinSort_{}; // which byte of its sort a byte is
};

} // namespace vridomat::cli
