// SPDX-License-Identifier: GPL-3.0-or-later
// Thirty-two bytes of UTF-8 at a time, checked, and shifted where they are outside
// Windows-1252, with SSE2.
#include "stream/Utf8Blocks.h"

#include "stream/CodePageLeads.h"

#if defined(__SSE2__)

#include <emmintrin.h>

namespace vridomat::cli::sse2 {

namespace {

// A block, in the two halves SSE2 holds; its masks have a bit for each byte, the first byte's
// lowest.
struct Block {
    __m128i first;
    __m128i second;
};

__m128i Bytes(int byte) {
    return _mm_set1_epi8(static_cast<char>(byte));
}

std::uint32_t Mask(__m128i first, __m128i second) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(first)) |
           (static_cast<std::uint32_t>(_mm_movemask_epi8(second)) << 16);
}

// The positions of the bytes from `low` to `high`.
std::uint32_t InRange(const Block& block, int low, int high) {
    const __m128i width = Bytes(high - low);
    const auto in = [&](__m128i half) {
        return _mm_cmpeq_epi8(_mm_max_epu8(_mm_sub_epi8(half, Bytes(low)), width), width);
    };
    return Mask(in(block.first), in(block.second));
}

std::uint32_t Equal(const Block& block, int byte) {
    return Mask(_mm_cmpeq_epi8(block.first, Bytes(byte)),
                _mm_cmpeq_epi8(block.second, Bytes(byte)));
}

// The classes of a block's bytes.
struct Classes {
    std::uint32_t ascii;
    std::uint32_t lead2;
    std::uint32_t lead3;
    std::uint32_t lead4;
    std::uint32_t continuation;
    // The second bytes that UTF-8 forbids after their lead: overlong forms, surrogates, and
    // beyond U+10FFFF.
    std::uint32_t forbidden;
};

Classes Classify(const Block& block, std::uint32_t lead2) {
    Classes classes{};
    classes.ascii = ~Mask(block.first, block.second);
    classes.lead2 = lead2;
    classes.lead3 = InRange(block, 0xE0, 0xEF);
    classes.lead4 = InRange(block, 0xF0, 0xF4);
    classes.continuation = InRange(block, 0x80, 0xBF);
    // Most blocks hold characters of one length only (Cyrillic two bytes, Chinese three, emoji
    // four); the second bytes are looked at only after the leads that have rules for them.
    if (classes.lead3 != 0) {
        const std::uint32_t e0 = Equal(block, 0xE0);
        const std::uint32_t ed = Equal(block, 0xED);
        if ((e0 | ed) != 0) {
            const std::uint32_t fromA0 = InRange(block, 0xA0, 0xBF);
            classes.forbidden |= ((e0 << 1) & ~fromA0) | ((ed << 1) & fromA0);
        }
    }
    if (classes.lead4 != 0) {
        const std::uint32_t from90 = InRange(block, 0x90, 0xBF);
        classes.forbidden |=
            ((Equal(block, 0xF0) << 1) & ~from90) | ((Equal(block, 0xF4) << 1) & from90);
    }
    return classes;
}

// How many bytes at the start of the block are whole characters of the classes, before the
// first of the `stops`, which are the positions of bytes not to take.
std::size_t WholeCharacters(const Classes& c, std::uint32_t stops) {
    // A lead whose character runs past the block is a place to stop, like a wrong byte.
    const std::uint32_t pastEnd =
        (c.lead2 & 0x80000000u) | (c.lead3 & 0xC0000000u) | (c.lead4 & 0xE0000000u);
    const std::uint32_t expected =
        ((c.lead2 | c.lead3 | c.lead4) << 1) | ((c.lead3 | c.lead4) << 2) | (c.lead4 << 3);
    const std::uint32_t known = c.ascii | c.lead2 | c.lead3 | c.lead4 | c.continuation;
    const std::uint32_t all = stops | ~known | (c.continuation ^ expected) | c.forbidden | pastEnd;
    if (all == 0) {
        return kUtf8Block;
    }
    // Before the first stop every byte is where it belongs, so every character there is whole
    // but perhaps the last one, which may run into the stop: then it is left too.
    const std::uint32_t firstStop = all & -all;
    const std::uint32_t starts = (firstStop - 1u) & ~c.continuation;
    if (starts == 0) {
        return 0;
    }
    const std::uint32_t lastStart = std::uint32_t{1} << (31 - __builtin_clz(starts));
    const int lastLength = (lastStart & c.lead2) != 0   ? 2
                           : (lastStart & c.lead3) != 0 ? 3
                           : (lastStart & c.lead4) != 0 ? 4
                                                        : 1;
    const bool lastRunsIntoStop = (std::uint64_t{lastStart} << lastLength) > firstStop;
    return static_cast<std::size_t>(__builtin_ctz(lastRunsIntoStop ? lastStart : firstStop));
}

Block Load(const char* bytes) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16))};
}

} // namespace

std::size_t CheckUtf8Block(const char* bytes) {
    const Block block = Load(bytes);
    return WholeCharacters(Classify(block, InRange(block, 0xC2, 0xDF)), 0);
}

std::size_t ShiftForeignBlock(const char* bytes, char* out, std::int32_t step) {
    const Block block = Load(bytes);
    // Two-byte characters outside the code page: those not under its own leads.
    std::uint32_t codePageLeads = 0;
    for (const unsigned char lead : kCodePageTwoByteLeads) {
        codePageLeads |= Equal(block, lead);
    }
    const Classes classes = Classify(block, InRange(block, 0xC2, 0xDF) & ~codePageLeads);
    // The code page's own three-byte characters, by their lead and second byte.
    std::uint32_t codePage = 0;
    if (const std::uint32_t lead3 =
            classes.lead3 != 0 ? Equal(block, kCodePageLeads.threeByteLead) : 0;
        lead3 != 0) {
        std::uint32_t seconds = 0;
        for (const unsigned char second : kCodePageThreeByteSeconds) {
            seconds |= Equal(block, second);
        }
        codePage = (lead3 << 1) & seconds;
    }
    // ASCII from 33 to 127 takes the step and must stay ASCII; bytes up to 32 stay.
    const __m128i move = Bytes(step & 0xFF);
    std::uint32_t leavesAscii = 0;
    const auto shift = [&](__m128i half, char* to, int place) {
        const __m128i moves = _mm_cmpgt_epi8(half, Bytes(32));
        const __m128i moved = _mm_add_epi8(half, move);
        leavesAscii |= static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(moved, moves)))
                       << place;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_or_si128(_mm_and_si128(moves, moved), _mm_andnot_si128(moves, half)));
    };
    shift(block.first, out, 0);
    shift(block.second, out + 16, 16);
    return WholeCharacters(classes, codePage | leavesAscii);
}

} // namespace vridomat::cli::sse2

#endif
