// SPDX-License-Identifier: GPL-3.0-or-later
// Sixteen bytes of UTF-8 at a time, checked, and shifted where they are outside Windows-1252,
// with SSE2.
#include "Utf8Blocks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vridomat::cli {

#if defined(__SSE2__)

namespace {

__m128i Bytes(int byte) {
    return _mm_set1_epi8(static_cast<char>(byte));
}

// The positions of the bytes from `low` to `high` as the bits of a mask.
unsigned InRange(__m128i block, int low, int high) {
    const __m128i offset = _mm_sub_epi8(block, Bytes(low));
    const __m128i width = Bytes(high - low);
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(offset, width), width)));
}

unsigned Equal(__m128i block, int byte) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, Bytes(byte))));
}

// The classes of a block's bytes, as the bits of masks.
struct Classes {
    unsigned ascii;
    unsigned lead2;
    unsigned lead3;
    unsigned lead4;
    unsigned continuation;
    // The second bytes that UTF-8 forbids after their lead: overlong forms, surrogates, and
    // beyond U+10FFFF.
    unsigned forbidden;
};

Classes Classify(__m128i block, unsigned lead2) {
    Classes classes{};
    classes.ascii = static_cast<unsigned>(~_mm_movemask_epi8(block)) & 0xFFFFu;
    classes.lead2 = lead2;
    classes.lead3 = InRange(block, 0xE0, 0xEF);
    classes.lead4 = InRange(block, 0xF0, 0xF4);
    classes.continuation = InRange(block, 0x80, 0xBF);
    const unsigned from90 = InRange(block, 0x90, 0xBF);
    const unsigned fromA0 = InRange(block, 0xA0, 0xBF);
    classes.forbidden =
        ((Equal(block, 0xE0) << 1) & ~fromA0) | ((Equal(block, 0xED) << 1) & fromA0) |
        ((Equal(block, 0xF0) << 1) & ~from90) | ((Equal(block, 0xF4) << 1) & from90);
    return classes;
}

// How many bytes at the start of the block are whole characters of the classes, before the
// first of the `stops`, which are the positions of bytes not to take.
std::size_t WholeCharacters(const Classes& c, unsigned stops) {
    // A lead whose character runs past the block is a place to stop, like a wrong byte.
    const unsigned pastEnd = (c.lead2 & 0x8000u) | (c.lead3 & 0xC000u) | (c.lead4 & 0xE000u);
    const unsigned expected =
        ((c.lead2 | c.lead3 | c.lead4) << 1) | ((c.lead3 | c.lead4) << 2) | (c.lead4 << 3);
    const unsigned known = c.ascii | c.lead2 | c.lead3 | c.lead4 | c.continuation;
    const unsigned all =
        (stops | ~known | (c.continuation ^ expected) | c.forbidden | pastEnd) & 0xFFFFu;
    if (all == 0) {
        return 16;
    }
    // Before the first stop every byte is where it belongs, so every character there is whole
    // but perhaps the last one, which may run into the stop: then it is left too.
    const unsigned firstStop = all & -all;
    const unsigned starts = (firstStop - 1u) & ~c.continuation;
    if (starts == 0) {
        return 0;
    }
    const unsigned lastStart = 1u << (31 - __builtin_clz(starts));
    const unsigned lastLength = (lastStart & c.lead2) != 0   ? 2
                                : (lastStart & c.lead3) != 0 ? 3
                                : (lastStart & c.lead4) != 0 ? 4
                                                             : 1;
    const unsigned end = (lastStart << lastLength) > firstStop ? lastStart : firstStop;
    return static_cast<std::size_t>(__builtin_ctz(end));
}

__m128i Load(const char* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

} // namespace

std::size_t CheckUtf8Block(const char* bytes) {
    const __m128i block = Load(bytes);
    return WholeCharacters(Classify(block, InRange(block, 0xC2, 0xDF)), 0);
}

std::size_t ShiftForeignBlock(const char* bytes, char* out, std::int32_t step) {
    const __m128i block = Load(bytes);
    // Two-byte characters outside the code page: its own lie under C2, C3, C5, C6 and CB.
    const Classes classes =
        Classify(block, InRange(block, 0xC4, 0xDF) &
                            ~(Equal(block, 0xC5) | Equal(block, 0xC6) | Equal(block, 0xCB)));
    // The code page's own three-byte characters lie under E2 80, E2 82 and E2 84.
    const unsigned codePageSecond = Equal(block, 0x80) | Equal(block, 0x82) | Equal(block, 0x84);
    const unsigned codePage = (Equal(block, 0xE2) << 1) & codePageSecond;
    // ASCII from 33 to 127 takes the step and must stay ASCII; bytes up to 32 stay.
    const __m128i moves = _mm_cmpgt_epi8(block, Bytes(32));
    const __m128i moved = _mm_add_epi8(block, Bytes(step & 0xFF));
    const auto leavesAscii = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(moved, moves)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_or_si128(_mm_and_si128(moves, moved), _mm_andnot_si128(moves, block)));
    return WholeCharacters(classes, codePage | leavesAscii);
}

#else

std::size_t CheckUtf8Block(const char*) {
    return 0;
}

std::size_t ShiftForeignBlock(const char*, char*, std::int32_t) {
    return 0;
}

#endif

} // namespace vridomat::cli
