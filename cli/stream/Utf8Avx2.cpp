// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 checked, and shifted outside Windows-1252, thirty-two bytes at a time with AVX2.
#include "stream/Utf8Avx2.h"

#if defined(VRIDOMAT_AVX2)

#include "stream/CodePageLeads.h"
#include "stream/Utf8.h"

#include <immintrin.h>

#include <array>
#include <cstring>

namespace vridomat::cli::avx2 {

namespace {

// The check looks at each byte together with the one, two and three before it. Each byte pair
// (the one before, this one) is looked up by the high half of the first, its low half and the
// high half of the second; each table gives the faults the pair may show, and a fault is there
// when all three agree. Bit by bit:
constexpr std::uint8_t kTooShort = 1 << 0;         // a lead, then no continuation
constexpr std::uint8_t kTooLong = 1 << 1;          // ASCII, then a continuation
constexpr std::uint8_t kOverlong3 = 1 << 2;        // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;         // F4 90..BF, F5..FF
constexpr std::uint8_t kSurrogate = 1 << 4;        // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;        // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;     // F5..FF 80..8F
constexpr std::uint8_t kOverlong4 = 1 << 6;        // F0 80..8F
constexpr std::uint8_t kTwoContinuations = 1 << 7; // a continuation after a continuation
// The faults the first byte's low half cannot tell apart.
constexpr std::uint8_t kAnyLow = kTooShort | kTooLong | kTwoContinuations;

VRIDOMAT_TARGET_AVX2 __m256i Table(const std::uint8_t (&entries)[16]) {
    const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries));
    return _mm256_broadcastsi128_si256(half);
}

VRIDOMAT_TARGET_AVX2 __m256i Table(const std::array<std::uint8_t, 16>& entries) {
    const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries.data()));
    return _mm256_broadcastsi128_si256(half);
}

constexpr std::uint8_t kByFirstHigh[16] = {
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTooLong,
    kTwoContinuations,
    kTwoContinuations,
    kTwoContinuations,
    kTwoContinuations,
    kTooShort | kOverlong2,                            // C0..CF
    kTooShort,                                         // D0..DF
    kTooShort | kOverlong3 | kSurrogate,               // E0..EF
    kTooShort | kTooLarge | kTooLarge1000 | kOverlong4 // F0..FF
};

constexpr std::uint8_t kByFirstLow[16] = {
    kAnyLow | kOverlong3 | kOverlong2 | kOverlong4, // _0
    kAnyLow | kOverlong2,                           // _1
    kAnyLow,
    kAnyLow,
    kAnyLow | kTooLarge,                 // _4
    kAnyLow | kTooLarge | kTooLarge1000, // _5..
    kAnyLow | kTooLarge | kTooLarge1000,
    kAnyLow | kTooLarge | kTooLarge1000,
    kAnyLow | kTooLarge | kTooLarge1000,
    kAnyLow | kTooLarge | kTooLarge1000,
    kAnyLow | kTooLarge | kTooLarge1000,
    kAnyLow | kTooLarge | kTooLarge1000,
    kAnyLow | kTooLarge | kTooLarge1000,
    kAnyLow | kTooLarge | kTooLarge1000 | kSurrogate, // _D
    kAnyLow | kTooLarge | kTooLarge1000,
    kAnyLow | kTooLarge | kTooLarge1000,
};

constexpr std::uint8_t kBySecondHigh[16] = {
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
    kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge1000 | kOverlong4, // 8_
    kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge,                  // 9_
    kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,                  // A_
    kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,                  // B_
    kTooShort,
    kTooShort,
    kTooShort,
    kTooShort,
};

struct Checker {
    __m256i byFirstHigh;
    __m256i byFirstLow;
    __m256i bySecondHigh;
    __m256i lowHalf;

    VRIDOMAT_TARGET_AVX2 Checker()
        : byFirstHigh(Table(kByFirstHigh)), byFirstLow(Table(kByFirstLow)),
          bySecondHigh(Table(kBySecondHigh)), lowHalf(_mm256_set1_epi8(0x0F)) {}

    VRIDOMAT_TARGET_AVX2 __m256i High(__m256i bytes) const {
        return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), lowHalf);
    }

    // The faults of the block `bytes`, whose bytes before are the end of `before`: nonzero bytes
    // where a character is wrong.
    VRIDOMAT_TARGET_AVX2 __m256i Faults(__m256i bytes, __m256i before) const {
        // The block moved on by one, two and three bytes, with the end of `before` coming in.
        const __m256i across = _mm256_permute2x128_si256(before, bytes, 0x21);
        const __m256i back1 = _mm256_alignr_epi8(bytes, across, 15);
        const __m256i back2 = _mm256_alignr_epi8(bytes, across, 14);
        const __m256i back3 = _mm256_alignr_epi8(bytes, across, 13);
        const __m256i pairs = _mm256_and_si256(
            _mm256_and_si256(_mm256_shuffle_epi8(byFirstHigh, High(back1)),
                             _mm256_shuffle_epi8(byFirstLow, _mm256_and_si256(back1, lowHalf))),
            _mm256_shuffle_epi8(bySecondHigh, High(bytes)));
        // The third and fourth bytes of three- and four-byte characters, which must be
        // continuations: their top bit, where the pairs say two continuations in a row.
        const __m256i third = _mm256_subs_epu8(back2, _mm256_set1_epi8(0xE0 - 0x80));
        const __m256i fourth = _mm256_subs_epu8(back3, _mm256_set1_epi8(0xF0 - 0x80));
        const __m256i expected =
            _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(char(0x80)));
        return _mm256_xor_si256(expected, pairs);
    }
};

// The length of `bytes` less a character that its end cuts. Bytes that are wrong there stay in,
// for the check to find.
std::size_t WithoutCutCharacter(const char* bytes, std::size_t size) {
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if (byte < 0x80) {
            return size;
        }
        if (byte >= 0xC0) {
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            return length > back ? size - back : size;
        }
    }
    return size;
}

VRIDOMAT_TARGET_AVX2 __m256i Load(const char* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

VRIDOMAT_TARGET_AVX2 __m256i Is(__m256i block, int byte) {
    return _mm256_cmpeq_epi8(block, _mm256_set1_epi8(static_cast<char>(byte)));
}

// The code page's two-byte leads lie from C0 to CF, and the second bytes of its three-byte
// characters from 80 to 8F, so that one lookup by the low half of a byte finds either: the
// sixteen bytes from `first` become the indices 70 to 7F, every other byte an index with its
// top bit set, for which the lookup gives 0.
template <std::size_t kCount>
constexpr std::array<std::uint8_t, 16> ByLowHalf(const std::array<unsigned char, kCount>& listed,
                                                 unsigned char first) {
    std::array<std::uint8_t, 16> table{};
    for (const unsigned char byte : listed) {
        if ((byte & 0xF0) != first) {
            throw "a byte of the code page's characters lies outside its sixteen";
        }
        table[byte & 0x0F] = 0xFF;
    }
    return table;
}
constexpr unsigned char kTwoByteLeadsFrom = 0xC0;
constexpr unsigned char kThreeByteSecondsFrom = 0x80;
constexpr std::array<std::uint8_t, 16> kTwoByteLeadsByLowHalf =
    ByLowHalf(kCodePageTwoByteLeads, kTwoByteLeadsFrom);
constexpr std::array<std::uint8_t, 16> kThreeByteSecondsByLowHalf =
    ByLowHalf(kCodePageThreeByteSeconds, kThreeByteSecondsFrom);

// The bytes of `block` that the table made by ByLowHalf() lists, as 0xFF.
VRIDOMAT_TARGET_AVX2 __m256i Listed(__m256i block, unsigned char first, __m256i byLowHalf) {
    const __m256i index =
        _mm256_adds_epu8(_mm256_xor_si256(block, _mm256_set1_epi8(static_cast<char>(first))),
                         _mm256_set1_epi8(0x70));
    return _mm256_shuffle_epi8(byLowHalf, index);
}

VRIDOMAT_TARGET_AVX2 bool IsValidUtf8(const char* bytes, std::size_t size) {
    const Checker checker;
    __m256i faults = _mm256_setzero_si256();
    __m256i before = _mm256_setzero_si256();
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        const __m256i block = Load(bytes + at);
        faults = _mm256_or_si256(faults, checker.Faults(block, before));
        before = block;
    }
    // The rest, with ASCII after it; a character that runs into that ASCII is cut, a fault.
    char last[32] = {};
    std::memcpy(last, bytes + at, size - at);
    faults = _mm256_or_si256(faults, checker.Faults(Load(last), before));
    return _mm256_testz_si256(faults, faults) != 0;
}

} // namespace

VRIDOMAT_TARGET_AVX2 std::size_t ShiftValidForeign(const char* bytes, std::size_t size, char* out,
                                                   std::int32_t step) {
    const __m256i move = _mm256_set1_epi8(static_cast<char>(step & 0xFF));
    const __m256i blank = _mm256_set1_epi8(32);
    const __m256i leadsByLowHalf = Table(kTwoByteLeadsByLowHalf);
    const __m256i secondsByLowHalf = Table(kThreeByteSecondsByLowHalf);
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        const __m256i block = Load(bytes + at);
        // ASCII from 33 to 127 takes the step (compared as signed, the other bytes are below
        // zero); it must stay ASCII.
        const __m256i moves = _mm256_cmpgt_epi8(block, blank);
        const __m256i moved = _mm256_add_epi8(block, move);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at),
                            _mm256_blendv_epi8(block, moved, moves));
        // The leads of the code page's two-byte characters, and its three-byte characters by
        // their lead and second byte; a lead that ends the block is left for the next one to
        // see. Every block is looked at for both: a branch on the three-byte lead would be
        // mispredicted in a text where it comes every block or so (✨ among emoji).
        const __m256i codePageLeads = Listed(block, kTwoByteLeadsFrom, leadsByLowHalf);
        const auto lead3 = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(Is(block, kCodePageLeads.threeByteLead)));
        const auto seconds = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(Listed(block, kThreeByteSecondsFrom, secondsByLowHalf)));
        const std::uint32_t stops = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(
                                        codePageLeads, _mm256_and_si256(moved, moves)))) |
                                    (lead3 & ((seconds >> 1) | 0x80000000u));
        if (stops != 0) {
            return at + static_cast<std::size_t>(__builtin_ctz(stops));
        }
    }
    // The blocks end where they will, perhaps inside a character; what they took ends where
    // the last whole character does.
    while (at > 0 && at < size && IsContinuation(bytes[at])) {
        --at;
    }
    return at;
}

std::size_t ValidUtf8Length(const char* bytes, std::size_t size) {
    const std::size_t whole = WithoutCutCharacter(bytes, size);
    return IsValidUtf8(bytes, whole) ? whole : 0;
}

} // namespace vridomat::cli::avx2

#endif
