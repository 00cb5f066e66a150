// SPDX-License-Identifier: GPL-3.0-or-later
#include "Guess.h"

#include "shift.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vridomat::cli {

namespace {

using Model = std::array<double, 256>; // log2 probability of each byte above 32

struct LetterFrequency {
    char letter; // lower case, Windows-1252
    double percent;
};

// Letter frequencies of ordinary prose, in percent of all letters.
constexpr LetterFrequency kSwedish[] = {
    {'a', 9.38}, {'b', 1.54}, {'c', 1.49},    {'d', 4.70},    {'e', 10.15},   {'f', 2.03},
    {'g', 2.86}, {'h', 2.09}, {'i', 5.82},    {'j', 0.61},    {'k', 3.14},    {'l', 5.28},
    {'m', 3.47}, {'n', 8.54}, {'o', 4.48},    {'p', 1.84},    {'q', 0.02},    {'r', 8.43},
    {'s', 6.59}, {'t', 7.69}, {'u', 1.92},    {'v', 2.42},    {'w', 0.14},    {'x', 0.16},
    {'y', 0.71}, {'z', 0.07}, {'\xE5', 1.34}, {'\xE4', 1.80}, {'\xF6', 1.31}, {'\xE9', 0.05}};
constexpr LetterFrequency kEnglish[] = {
    {'a', 8.17}, {'b', 1.49}, {'c', 2.78}, {'d', 4.25}, {'e', 12.70}, {'f', 2.23}, {'g', 2.02},
    {'h', 6.09}, {'i', 6.97}, {'j', 0.15}, {'k', 0.77}, {'l', 4.03},  {'m', 2.41}, {'n', 6.75},
    {'o', 7.51}, {'p', 1.93}, {'q', 0.10}, {'r', 5.99}, {'s', 6.33},  {'t', 9.06}, {'u', 2.76},
    {'v', 0.98}, {'w', 2.36}, {'x', 0.15}, {'y', 1.97}, {'z', 0.07}};

// Shares of the characters above 32 in prose: mostly lower-case letters, some capitals,
// punctuation and digits; anything else is rare.
constexpr double kLowerShare = 0.88;
constexpr double kUpperShare = 0.04;
constexpr double kPunctuationShare = 0.07;
constexpr double kDigitShare = 0.01;
// A floor instead of zero keeps every logarithm finite: log2(1e-6) is about -19.9, so one odd byte
// costs a candidate much but cannot sink it to minus infinity.
constexpr double kRare = 1e-6;
constexpr std::string_view kPunctuation = ".,-'\"!?:;()";

// Expects a lower-case letter and does not check for one: 'a' (0x61) gives 0x41, and 0xE5 gives
// 0xC5.
char UpperCase(char letter) {
    const auto byte = static_cast<unsigned char>(letter);
    return static_cast<char>(byte >= 0xE0 ? byte - 0x20 : byte - ('a' - 'A'));
}

// The rare floor is filled in first, and letters, punctuation and digits then overwrite their own
// bytes. Dividing by the total makes the letter shares add up to one although the tables do not
// sum to exactly 100. For English 'e', 12.70 / 100.02 * 0.88 is about 0.112, which is stored as
// about -3.16.
template <std::size_t N> Model MakeModel(const LetterFrequency (&letters)[N]) {
    std::array<double, 256> probability{};
    probability.fill(kRare);
    double total = 0;
    for (const auto& l : letters) {
        total += l.percent;
    }
    for (const auto& l : letters) {
        const double share = l.percent / total;
        probability[static_cast<unsigned char>(l.letter)] = kLowerShare * share;
        probability[static_cast<unsigned char>(UpperCase(l.letter))] = kUpperShare * share;
    }
    for (const char c : kPunctuation) {
        probability[static_cast<unsigned char>(c)] = kPunctuationShare / kPunctuation.size();
    }
    for (char digit = '0'; digit <= '9'; ++digit) {
        probability[static_cast<unsigned char>(digit)] = kDigitShare / 10;
    }
    Model model{};
    for (std::size_t b = 0; b < 256; ++b) {
        model[b] = std::log2(probability[b]);
    }
    return model;
}

// Taking the mean rather than the sum keeps scores comparable when candidates count different
// numbers of bytes. Every model entry is negative, so the 0 returned when no byte is above 32
// ranks above any real score.
double Score(std::string_view text, const Model& model) {
    double sum = 0;
    std::size_t count = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 32) {
            sum += model[byte];
            ++count;
        }
    }
    return count == 0 ? 0 : sum / static_cast<double>(count);
}

} // namespace

std::vector<StepGuess> GuessSteps(std::string_view sample) {
    // The models are built on the first call and shared by later ones.
    static const Model swedish = MakeModel(kSwedish);
    static const Model english = MakeModel(kEnglish);
    std::vector<StepGuess> guesses;
    for (std::int32_t step = -10; step <= 10; ++step) {
        const std::string candidate = ShiftText(sample, step);
        // Each step keeps the better of its two language scores, so the result does not tell which
        // language matched. Step 0 is rated too, for text that is already readable.
        guesses.push_back({step, std::max(Score(candidate, swedish), Score(candidate, english))});
    }
    // Equal scores put the smaller shift first, and the stable sort then keeps the negative step
    // ahead of the positive one, as they were added. If all scores tie, the order is 0, -1, 1, -2,
    // 2 and so on.
    std::stable_sort(guesses.begin(), guesses.end(), [](const StepGuess& a, const StepGuess& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return std::abs(a.step) < std::abs(b.step);
    });
    return guesses;
}

} // namespace vridomat::cli
