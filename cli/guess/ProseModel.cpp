// SPDX-License-Identifier: GPL-3.0-or-later
// How likely each Windows-1252 byte follows the two before it in Swedish and in English prose.
#include "guess/ProseModel.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace vridomat::cli {

namespace {

#include "ProseTables.inc"

constexpr unsigned kBoundary = 32;
constexpr unsigned kSorts = ProseModel::kSorts;
constexpr unsigned kSentenceEndSort = 1;
constexpr unsigned kDigitSort = 2;
constexpr unsigned kFirstOwnSort = 3;
constexpr unsigned kRareSort = kSorts - 1;
// A byte gets a sort of its own when it makes up at least this share of either language's text;
// rarer ones share one, told apart by how often each occurs.
constexpr double kOwnSortShare = 2e-5;
// A byte never seen still gets half a sighting, so that no text is impossible.
constexpr double kUnseenSingle = 0.5;
// How much of each count is taken away to leave room for what was never seen after the same
// bytes; that room goes to what follows one byte fewer, and so on down to the byte alone.
constexpr double kDiscount = 0.75;
// A triple never seen after common letters would otherwise cost as if all but impossible (a
// full stop after ä: Swedish words seldom end in it, Finnish ones often do); this share of
// every byte's odds is taken as if it were a text's first, whatever came before.
constexpr double kAnyContextShare = 0.03;
// Plain text draws rules and frames with a sign over and over ("-----", "=====", "*****"), which
// manuals and messages, set by their own tools, seldom do: after the same sign twice, this share
// of the odds goes to a third.
constexpr double kRuleShare = 0.5;

// Manuals and program messages, which the model is fitted on, state and seldom ask or
// exclaim; people's own texts do. The marks that end a sentence are one sort, shared out at
// these odds.
constexpr std::array<std::pair<unsigned char, double>, 3> kSentenceEnds = {
    {{'.', 0.8}, {'?', 0.12}, {'!', 0.08}}};

// The capitals of Windows-1252 whose small letter is not 32 places on.
constexpr unsigned char kScaronCapital = 0x8A, kScaronSmall = 0x9A;
constexpr unsigned char kOeCapital = 0x8C, kOeSmall = 0x9C;
constexpr unsigned char kZcaronCapital = 0x8E, kZcaronSmall = 0x9E;
constexpr unsigned char kYDiaeresisCapital = 0x9F, kYDiaeresisSmall = 0xFF;

struct Triple {
    unsigned first, second, byte;
};

Triple Unpack(std::uint32_t key) {
    return {key >> 16, (key >> 8) & 0xFF, key & 0xFF};
}

// How often each byte follows anything, from a language's triples: its share of the text.
std::array<double, 256> Singles(std::span<const std::uint32_t> triples,
                                std::span<const std::uint16_t> counts) {
    std::array<double, 256> singles{};
    for (std::size_t i = 0; i < triples.size(); ++i) {
        singles[Unpack(triples[i]).byte] += counts[i];
    }
    return singles;
}

std::array<double, 256> Shares(const std::array<double, 256>& singles) {
    const double total = std::accumulate(singles.begin(), singles.end(), 0.0);
    std::array<double, 256> shares{};
    for (unsigned b = 0; b < 256; ++b) {
        shares[b] = total > 0 ? singles[b] / total : 0;
    }
    return shares;
}

// Odds from counts with kDiscount taken off each, the room so left filled by `lower`'s odds.
void Discounted(const double* counted, const std::array<double, kSorts>& lower,
                std::array<double, kSorts>& odds) {
    double total = 0;
    double kinds = 0;
    for (unsigned t = 0; t < kSorts; ++t) {
        total += counted[t];
        kinds += counted[t] > 0 ? 1 : 0;
    }
    if (total == 0) {
        odds = lower;
        return;
    }
    for (unsigned t = 0; t < kSorts; ++t) {
        odds[t] =
            std::max(counted[t] - kDiscount, 0.0) / total + kDiscount * kinds / total * lower[t];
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

const ProseModel::SortTable& ProseModel::Sorts() {
    static const SortTable table = [] {
        SortTable sorts;
        const auto swedish = Shares(Singles(kSwedishTriples, kSwedishTripleCounts));
        const auto english = Shares(Singles(kEnglishTriples, kEnglishTripleCounts));
        std::vector<std::pair<double, unsigned>> common;
        for (unsigned b = 0; b < 256; ++b) {
            if (b <= kBoundary) {
                sorts.sort[b] = kBoundarySort;
            } else if (b >= '0' && b <= '9') {
                sorts.sort[b] = kDigitSort;
            } else if (b == '.' || b == '?' || b == '!') {
                sorts.sort[b] = kSentenceEndSort;
            } else {
                sorts.sort[b] = kRareSort;
                const double share = std::max(swedish[b], english[b]);
                if (share >= kOwnSortShare) {
                    common.emplace_back(share, b);
                }
            }
        }
        std::sort(common.begin(), common.end(), std::greater<>());
        for (unsigned i = 0; i < common.size() && kFirstOwnSort + i < kRareSort; ++i) {
            const unsigned byte = common[i].second;
            sorts.sort[byte] = static_cast<std::uint8_t>(kFirstOwnSort + i);
            sorts.sign[kFirstOwnSort + i] = !IsSmallLetter(static_cast<unsigned char>(byte));
        }
        sorts.sign[kSentenceEndSort] = true;
        return sorts;
    }();
    return table;
}

ProseModel::ProseModel(std::span<const std::uint32_t> triples,
                       std::span<const std::uint16_t> counts)
    : cost_(kSorts * kSorts * kSorts, 0.0f) {
    const SortTable& sorts = Sorts();
    const std::array<double, 256> singles = Singles(triples, counts);

    // Within a sort: a byte of its own sort is all of it; the rest by how often each occurs.
    std::array<double, kSorts> sortTotal{};
    for (unsigned b = kBoundary + 1; b < 256; ++b) {
        sortTotal[sorts.sort[b]] += singles[b] + kUnseenSingle;
    }
    for (unsigned b = kBoundary + 1; b < 256; ++b) {
        const unsigned sort = sorts.sort[b];
        double share = (singles[b] + kUnseenSingle) / sortTotal[sort];
        if (sort == kSentenceEndSort) {
            share = std::find_if(kSentenceEnds.begin(), kSentenceEnds.end(), [b](const auto& end) {
                        return end.first == b;
                    })->second;
        } else if (sort == kDigitSort) {
            share = 0.1;
        } else if (sort != kRareSort) {
            share = 1;
        }
        withinSort_[b] = static_cast<float>(-std::log2(share));
    }

    // Counts of sorts: after two, after one, alone.
    std::vector<double> three(kSorts * kSorts * kSorts, 0.0);
    for (std::size_t i = 0; i < triples.size(); ++i) {
        const Triple t = Unpack(triples[i]);
        three[(sorts.sort[t.first] * kSorts + sorts.sort[t.second]) * kSorts +
              sorts.sort[t.byte]] += counts[i];
    }
    std::vector<double> two(kSorts * kSorts, 0.0);
    std::array<double, kSorts> one{};
    for (unsigned first = 0; first < kSorts; ++first) {
        for (unsigned pair = 0; pair < kSorts * kSorts; ++pair) {
            two[pair] += three[first * kSorts * kSorts + pair];
        }
    }
    for (unsigned pair = 0; pair < kSorts * kSorts; ++pair) {
        one[pair % kSorts] += two[pair];
    }
    const double total = std::accumulate(one.begin(), one.end(), 0.0);
    std::array<double, kSorts> alone{};
    for (unsigned t = 0; t < kSorts; ++t) {
        alone[t] = (one[t] + kUnseenSingle) / (total + kUnseenSingle * kSorts);
    }
    std::array<double, kSorts> afterOne{};
    std::array<double, kSorts> afterTwo{};
    for (unsigned second = 0; second < kSorts; ++second) {
        Discounted(&two[second * kSorts], alone, afterOne);
        for (unsigned first = 0; first < kSorts; ++first) {
            const std::size_t context = first * kSorts + second;
            Discounted(&three[context * kSorts], afterOne, afterTwo);
            const bool rule = first == second && sorts.sign[second];
            for (unsigned t = 0; t < kSorts; ++t) {
                double p = (1 - kAnyContextShare) * afterTwo[t] + kAnyContextShare * alone[t];
                if (rule) {
                    p = (1 - kRuleShare) * p + (t == second ? kRuleShare : 0);
                }
                cost_[context * kSorts + t] = static_cast<float>(-std::log2(p));
            }
        }
    }
}

const ProseModel& ProseModel::Swedish() {
    static const ProseModel model(kSwedishTriples, kSwedishTripleCounts);
    return model;
}

const ProseModel& ProseModel::English() {
    static const ProseModel model(kEnglishTriples, kEnglishTripleCounts);
    return model;
}

} // namespace vridomat::cli
