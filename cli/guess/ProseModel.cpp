// SPDX-License-Identifier: GPL-3.0-or-later
// How likely one Windows-1252 letter follows another in Swedish and in English prose.
#include "guess/ProseModel.h"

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
// A pair never seen after a common letter would otherwise cost as if all but impossible (a
// full stop after ä: Swedish words seldom end in it, Finnish ones often do); this share of
// every letter's next character is taken as if it were a text's first, whatever came before.
constexpr double kAnyPairShare = 0.05;

// The capitals of Windows-1252 whose small letter is not 32 places on.
constexpr unsigned char kScaronCapital = 0x8A, kScaronSmall = 0x9A;
constexpr unsigned char kOeCapital = 0x8C, kOeSmall = 0x9C;
constexpr unsigned char kZcaronCapital = 0x8E, kZcaronSmall = 0x9E;
constexpr unsigned char kYDiaeresisCapital = 0x9F, kYDiaeresisSmall = 0xFF;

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
