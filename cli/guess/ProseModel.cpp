// SPDX-License-Identifier: GPL-3.0-or-later
// How likely one Windows-1252 letter follows another in Swedish and in English prose.
#include "guess/ProseModel.h"

#include <cmath>
#include <utility>

namespace vridomat::cli {

namespace {

#include "ProseTables.inc"

constexpr unsigned kBoundary = 32;
// A byte never seen still gets half a sighting, so that no text is impossible.
constexpr double kUnseenSingle = 0.5;
// How many sightings the single-byte frequencies are worth beside a previous byte's own pairs:
// pairs seen rarely lean on them, pairs seen often speak for themselves.
constexpr double kPairPrior = 10.0;
// A pair never seen after a common letter would otherwise cost as if all but impossible (a
// full stop after ä: Swedish words seldom end in it, Finnish ones often do); this share of
// every letter's next character is taken as if it were a text's first, whatever came before.
constexpr double kAnyPairShare = 0.05;

// Manuals and program messages, which the model is fitted on, state and seldom ask or
// exclaim; people's own texts do. The marks that end a sentence are counted together, as one,
// and shared out at these odds, both where they come and in what follows them.
constexpr std::array<std::pair<unsigned char, double>, 3> kSentenceEnds = {
    {{'.', 0.8}, {'?', 0.12}, {'!', 0.08}}};

// The capitals of Windows-1252 whose small letter is not 32 places on.
constexpr unsigned char kScaronCapital = 0x8A, kScaronSmall = 0x9A;
constexpr unsigned char kOeCapital = 0x8C, kOeSmall = 0x9C;
constexpr unsigned char kZcaronCapital = 0x8E, kZcaronSmall = 0x9E;
constexpr unsigned char kYDiaeresisCapital = 0x9F, kYDiaeresisSmall = 0xFF;

// Counts '.', '?' and '!' as one mark, then shares it out at kSentenceEnds' odds: before each
// byte, after each byte, and alone. What follows each of them is what followed any of them.
void ShareSentenceEnds(std::array<double, 256>& singles, std::vector<double>& pairs) {
    double alone = 0;
    std::array<double, 256> before{}; // how often a mark followed each byte
    std::array<double, 256> after{};  // how often each byte followed a mark
    for (const auto& [mark, odds] : kSentenceEnds) {
        alone += singles[mark];
        for (unsigned b = 0; b < 256; ++b) {
            before[b] += pairs[b * 256 + mark];
            after[b] += pairs[mark * 256u + b];
        }
    }
    for (const auto& [mark, odds] : kSentenceEnds) {
        singles[mark] = alone * odds;
        for (unsigned b = 0; b < 256; ++b) {
            pairs[b * 256 + mark] = before[b] * odds;
        }
    }
    for (const auto& [mark, odds] : kSentenceEnds) {
        for (unsigned b = 0; b < 256; ++b) {
            pairs[mark * 256u + b] = after[b] * odds;
        }
    }
}

} // namespace

unsigned char SmallLetter(unsigned char byte) {
    switch (byte) {
    case kScaronCapital:
        return kScaronSmall;
    case kOeCapital:
        return kOeSmall;
    case kZcaronCapital:
        return kZcaronSmall;
    case kYDiaeresisCapital:
        return kYDiaeresisSmall;
    default:
        return IsCapital(byte) ? static_cast<unsigned char>(byte + 32) : byte;
    }
}

bool IsCapital(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) ||
           byte == kScaronCapital || byte == kOeCapital || byte == kZcaronCapital ||
           byte == kYDiaeresisCapital;
}

bool IsSmallLetter(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 0xDF && byte != 0xF7) || byte == 0xAA ||
           byte == 0xBA || byte == kScaronSmall || byte == kOeSmall || byte == kZcaronSmall;
}

ProseModel::ProseModel(const std::array<std::uint32_t, 256>& singles,
                       std::span<const PairCount> pairs)
    : cost_(256 * 256, 0.0f) {
    std::array<double, 256> counted{};
    std::vector<double> seen(256 * 256, 0.0);
    for (unsigned b = 0; b < 256; ++b) {
        counted[b] = singles[b];
    }
    for (const PairCount& pair : pairs) {
        seen[pair.previous * 256u + pair.byte] = pair.count;
    }
    ShareSentenceEnds(counted, seen);
    double total = 0;
    for (unsigned b = kBoundary + 1; b < 256; ++b) {
        total += counted[b] + kUnseenSingle;
    }
    std::array<double, 256> single{};
    for (unsigned b = kBoundary + 1; b < 256; ++b) {
        single[b] = (counted[b] + kUnseenSingle) / total;
    }
    std::array<double, 256> after{};
    for (unsigned previous = 0; previous < 256; ++previous) {
        for (unsigned b = 0; b < 256; ++b) {
            after[previous] += seen[previous * 256 + b];
        }
    }
    for (unsigned previous = kBoundary; previous < 256; ++previous) {
        for (unsigned b = kBoundary + 1; b < 256; ++b) {
            const double p = (1 - kAnyPairShare) *
                                 (seen[previous * 256 + b] + kPairPrior * single[b]) /
                                 (after[previous] + kPairPrior) +
                             kAnyPairShare * single[b];
            cost_[previous * 256 + b] = static_cast<float>(-std::log2(p));
        }
    }
}

const ProseModel& ProseModel::Swedish() {
    static const ProseModel model(kSwedishSingles, kSwedishPairs);
    return model;
}

const ProseModel& ProseModel::English() {
    static const ProseModel model(kEnglishSingles, kEnglishPairs);
    return model;
}

} // namespace vridomat::cli
