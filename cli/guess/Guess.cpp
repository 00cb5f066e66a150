// SPDX-License-Identifier: GPL-3.0-or-later
// Rates every step by how much the text turned back by it looks like Swedish or English prose.
#include "Guess.h"

#include "ProseModel.h"
#include "shift.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace vridomat::cli {

namespace {

constexpr unsigned char kBoundary = 32;
// A candidate step that turns a character above 32 into one of 32 or below claims that the
// original had a control there, which the shift would have left alone: all but impossible.
constexpr float kCarriedDownCost = 24.0f;
// How likely prose is to hold a control other than a tab or a line break.
constexpr double kControlInProse = 1e-6;
constexpr double kNearTieBits = 2.0;
// The lowest score of prose. Texts turned back by their step score from about -4 (long ones)
// to -6 (a few words); the best step for random bytes about -18, for base64 -11.
constexpr double kProseFloorBits = -9.0;
// A sample this long in so few different characters is a pattern, not prose.
constexpr std::size_t kPatternLength = 20;
constexpr std::size_t kPatternCharacters = 3;

bool IsBlank(unsigned char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

struct Bits {
    double swedish = 0;
    double english = 0;
};

// What a control in the shifted text costs under a step back: it was either a control of the
// original, rare in prose, or a character above 32 that the shift carried down to it, which
// the step back names. Steps that carry whole ranges of letters down leave many such controls,
// and which controls they are still tells the step.
float ControlCost(const ProseModel& model, unsigned char previous, unsigned char carried) {
    const double fromCarried = carried > kBoundary ? std::exp2(-model.Cost(previous, carried)) : 0;
    return static_cast<float>(-std::log2(kControlInProse + fromCarried));
}

Bits Rate(std::string_view sample, std::int32_t step) {
    const ProseModel& swedish = ProseModel::Swedish();
    const ProseModel& english = ProseModel::English();
    std::array<unsigned char, 256> turned{};
    for (unsigned b = 0; b < 256; ++b) {
        turned[b] = ShiftByte(static_cast<unsigned char>(b), step);
    }
    Bits cost;
    unsigned char previous = kBoundary;
    for (const char c : sample) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsBlank(byte)) {
            previous = kBoundary;
            continue;
        }
        if (byte <= kBoundary) {
            const auto carried = static_cast<unsigned char>(byte + step);
            cost.swedish += ControlCost(swedish, previous, carried);
            cost.english += ControlCost(english, previous, carried);
            previous = carried > kBoundary ? carried : kBoundary;
            continue;
        }
        const unsigned char original = turned[byte];
        if (original <= kBoundary) {
            cost.swedish += kCarriedDownCost;
            cost.english += kCarriedDownCost;
            previous = kBoundary;
            continue;
        }
        cost.swedish += swedish.Cost(previous, original);
        cost.english += english.Cost(previous, original);
        previous = original;
    }
    return {-cost.swedish, -cost.english};
}

} // namespace

bool Guesses::LooksLikeProse() const {
    const bool pattern = characters >= kPatternLength && distinct <= kPatternCharacters;
    return !ranked.empty() && Score(ranked.front()) >= kProseFloorBits && !pattern;
}

bool Guesses::NearTie() const {
    return CanTell() && ranked.size() > 1 && ranked[0].bits - ranked[1].bits < kNearTieBits;
}

double Guesses::Score(const StepGuess& guess) const {
    return characters == 0 ? 0 : guess.bits / static_cast<double>(characters);
}

Guesses GuessSteps(std::string_view sample) {
    Guesses guesses;
    guesses.characters =
        static_cast<std::size_t>(std::count_if(sample.begin(), sample.end(), [](char c) {
            return !IsBlank(static_cast<unsigned char>(c));
        }));
    std::array<bool, 256> seen{};
    for (const char c : sample) {
        const auto byte = static_cast<unsigned char>(c);
        if (!IsBlank(byte) && !seen[byte]) {
            seen[byte] = true;
            ++guesses.distinct;
        }
    }
    for (std::int32_t step = -128; step <= 127; ++step) {
        const Bits bits = Rate(sample, step);
        guesses.ranked.push_back({step, std::max(bits.swedish, bits.english)});
    }
    std::stable_sort(guesses.ranked.begin(), guesses.ranked.end(),
                     [](const StepGuess& a, const StepGuess& b) {
                         if (a.bits != b.bits) {
                             return a.bits > b.bits;
                         }
                         return std::abs(a.step) < std::abs(b.step);
                     });
    return guesses;
}

} // namespace vridomat::cli
