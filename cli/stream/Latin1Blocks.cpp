// SPDX-License-Identifier: GPL-3.0-or-later
// Sixteen bytes of ASCII and Latin-1 letters at a time, checked and shifted with SSE2.
#include "stream/Latin1Blocks.h"

#if defined(__SSE2__)

#include <emmintrin.h>

namespace vridomat::cli::sse2 {

namespace {

__m128i Bytes(int byte) {
    return _mm_set1_epi8(static_cast<char>(byte));
}

// The classes of a block's bytes, each as 0xFF where it holds and 0 where not.
struct Classes {
    __m128i high;         // not ASCII
    __m128i continuation; // 10xxxxxx
    __m128i lead;         // the lead byte of a valid two-byte character
};

Classes Classify(__m128i block, __m128i leadBits, __m128i leadValue) {
    Classes classes;
    classes.high = _mm_cmplt_epi8(block, _mm_setzero_si128());
    classes.continuation = _mm_cmpeq_epi8(_mm_and_si128(block, Bytes(0xC0)), Bytes(0x80));
    classes.lead = _mm_cmpeq_epi8(_mm_and_si128(block, leadBits), leadValue);
    return classes;
}

// Each byte's place taken by the byte before it, the first by the last of the block before.
__m128i Before(__m128i block, __m128i previous) {
    return _mm_or_si128(_mm_slli_si128(block, 1), _mm_srli_si128(previous, 15));
}

// The positions where the block is not made of whole ASCII and two-byte characters, as the
// bits of a mask. `leadBefore` is the lead class of the bytes before, from Before().
int Broken(const Classes& classes, __m128i leadBefore) {
    const __m128i classified = _mm_or_si128(classes.continuation, classes.lead);
    return _mm_movemask_epi8(_mm_or_si128(_mm_xor_si128(classes.continuation, leadBefore),
                                          _mm_xor_si128(classes.high, classified)));
}

// Where the blocks end: a character whose lead byte ended the last block taken is not taken,
// as its continuation byte was not.
std::size_t Taken(std::size_t at, __m128i lastLead) {
    return at - static_cast<std::size_t>((_mm_movemask_epi8(lastLead) >> 15) & 1);
}

__m128i Load(const char* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

} // namespace

// The blocks lie at fixed steps of sixteen bytes, so that no block waits on what the one before
// it found: a character split between two blocks is checked in the second, with the first's
// last byte carried over.
std::size_t CheckTwoByteBlocks(const char* bytes, std::size_t size) {
    __m128i previousLead = _mm_setzero_si128();
    std::size_t at = 0;
    for (; at + 16 <= size; at += 16) {
        const __m128i block = Load(bytes + at);
        // 110xxxxx, but not C0 or C1, whose characters would fit in one byte.
        Classes classes = Classify(block, Bytes(0xE0), Bytes(0xC0));
        const __m128i overlong = _mm_cmpeq_epi8(_mm_and_si128(block, Bytes(0xFE)), Bytes(0xC0));
        classes.lead = _mm_andnot_si128(overlong, classes.lead);
        if (Broken(classes, Before(classes.lead, previousLead)) != 0) {
            break;
        }
        previousLead = classes.lead;
    }
    return Taken(at, previousLead);
}

std::size_t ShiftLatin1Blocks(const char* bytes, std::size_t size, char* out, std::int32_t step) {
    const __m128i stepBytes = Bytes(static_cast<std::uint8_t>(step));
    __m128i previous = _mm_setzero_si128();
    __m128i previousLead = _mm_setzero_si128();
    std::size_t at = 0;
    for (; at + 17 <= size; at += 16) {
        const __m128i block = Load(bytes + at);
        const __m128i next = Load(bytes + at + 1);
        // C2 or C3: the lead bytes of U+0080 to U+00FF.
        const Classes classes = Classify(block, Bytes(0xFE), Bytes(0xC2));

        // ASCII from 33 takes the step and must stay ASCII.
        const __m128i ascii =
            _mm_add_epi8(block, _mm_and_si128(_mm_cmpgt_epi8(block, Bytes(32)), stepBytes));
        const __m128i leftAscii = _mm_andnot_si128(classes.high, ascii);

        // A Latin-1 letter's code point less 0x80, made of its lead byte's lowest bit (the code
        // point's seventh) and its continuation byte's six: at each continuation byte, and
        // again at each lead byte from the byte after it. U+00A0 to U+00FF are the Windows-1252
        // bytes A0 to FF, so the letter takes the step there and must stay from U+00A0 to U+00FF.
        const auto letter = [&](__m128i leads, __m128i continuations) {
            const __m128i seventh = _mm_slli_epi16(_mm_and_si128(leads, Bytes(0x01)), 6);
            return _mm_or_si128(seventh, _mm_and_si128(continuations, Bytes(0x3F)));
        };
        const __m128i atContinuation = letter(Before(block, previous), block);
        const __m128i shifted = _mm_add_epi8(atContinuation, stepBytes);
        const __m128i outOfRange = _mm_or_si128(_mm_cmplt_epi8(atContinuation, Bytes(0x20)),
                                                _mm_cmplt_epi8(shifted, Bytes(0x20)));
        if ((Broken(classes, Before(classes.lead, previousLead)) | _mm_movemask_epi8(leftAscii) |
             _mm_movemask_epi8(_mm_and_si128(classes.continuation, outOfRange))) != 0) {
            break;
        }
        const __m128i continuation = _mm_or_si128(_mm_and_si128(shifted, Bytes(0x3F)), Bytes(0x80));
        // A lead byte is C2 or C3 as the shifted letter has its seventh bit.
        const __m128i shiftedAtLead = _mm_add_epi8(letter(block, next), stepBytes);
        const __m128i lead =
            _mm_or_si128(_mm_and_si128(_mm_srli_epi16(shiftedAtLead, 6), Bytes(0x01)), Bytes(0xC2));
        const __m128i result =
            _mm_or_si128(leftAscii, _mm_or_si128(_mm_and_si128(classes.continuation, continuation),
                                                 _mm_and_si128(classes.lead, lead)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), result);
        previous = block;
        previousLead = classes.lead;
    }
    return Taken(at, previousLead);
}

} // namespace vridomat::cli::sse2

#endif
