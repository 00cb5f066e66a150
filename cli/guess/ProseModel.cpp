// SPDX-License-Identifier: GPL-3.0-or-later
// How likely one Windows-1252 byte follows another in Swedish and in English prose.
#include "ProseModel.h"

#include <algorithm>
#include <cmath>

namespace vridomat::cli {

namespace {

#include "ProseTables.inc"

constexpr unsigned kBoundary = 32;
// A byte never seen still gets half a sighting, so that no text is impossible.
constexpr double kUnseenSingle = 0.5;
// How many sightings the single-byte frequencies are worth beside a previous byte's own pairs:
// pairs seen rarely lean on them, pairs seen often speak for themselves.
constexpr double kPairPrior = 10.0;
// A word in capitals reads like the same word in small letters, once capitals have begun; this
// is what staying in capitals costs, in bits a letter.
constexpr float kCapitalRunCost = 0.5f;

// The small letter of a capital in Windows-1252, or 0 for any other byte.
unsigned SmallLetterOf(unsigned byte) {
    if (byte >= 'A' && byte <= 'Z') {
        return byte + 32;
    }
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) {
        return byte + 32;
    }
    return 0;
}

} // namespace

ProseModel::ProseModel(const std::array<std::uint32_t, 256>& singles,
                       std::span<const PairCount> pairs)
    : cost_(256 * 256, 0.0f) {
    double total = 0;
    for (unsigned b = kBoundary + 1; b < 256; ++b) {
        total += singles[b] + kUnseenSingle;
    }
    std::array<double, 256> single{};
    for (unsigned b = kBoundary + 1; b < 256; ++b) {
        single[b] = (singles[b] + kUnseenSingle) / total;
    }
    std::vector<double> seen(256 * 256, 0.0);
    std::array<double, 256> after{};
    for (const PairCount& pair : pairs) {
        seen[pair.previous * 256u + pair.byte] = pair.count;
        after[pair.previous] += pair.count;
    }
    for (unsigned previous = kBoundary; previous < 256; ++previous) {
        for (unsigned b = kBoundary + 1; b < 256; ++b) {
            const double p = (seen[previous * 256 + b] + kPairPrior * single[b]) /
                             (after[previous] + kPairPrior);
            cost_[previous * 256 + b] = static_cast<float>(-std::log2(p));
        }
    }
    for (unsigned previous = kBoundary; previous < 256; ++previous) {
        for (unsigned b = kBoundary + 1; b < 256; ++b) {
            const unsigned smallPrevious = SmallLetterOf(previous);
            const unsigned small = SmallLetterOf(b);
            if (smallPrevious != 0 && small != 0) {
                float& cost = cost_[previous * 256 + b];
                cost = std::min(cost, cost_[smallPrevious * 256 + small] + kCapitalRunCost);
            }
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
