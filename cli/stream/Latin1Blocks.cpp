// SPDX-License-Identifier: GPL-3.0-or-later
// Sixteen bytes of ASCII and Latin-1 letters at a time, checked and shifted with SSE2.
#include "stream/Latin1Blocks.h"

#include "stream/Latin1Step.h"

#if defined(__SSE2__)

#include <emmintrin.h>
#include <optional>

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

namespace {

// What a block's shift needs of the step (Latin1Step), in every byte.
struct Step {
    __m128i step;
    __m128i sign;
    __m128i carryBack; // the step's sign times -40
    __m128i lowestAfterC2;
    __m128i highestAfterC3;
};

struct Shifted {
    __m128i bytes;
    int stops; // a bit for each byte that cannot be taken, the first byte's lowest
};

// C2 or C3, the lead bytes of U+0080 to U+00FF, as 0xFF; 0 elsewhere.
__m128i Leads(__m128i bytes) {
    return _mm_cmpeq_epi8(_mm_and_si128(bytes, Bytes(0xFE)), Bytes(0xC2));
}

// Shifts a block, with the bytes one place before it and one place after it, which carry the
// lead of a letter that begins before the block and the continuation of one that ends after it.
// The bytes 80 to BF are the signed bytes below C0, and the bytes past ASCII are negative.
Shifted ShiftBlock(__m128i before, __m128i block, __m128i after, const Step& step) {
    const __m128i continuation = _mm_cmpgt_epi8(Bytes(0xC0), block);
    const __m128i c2 = _mm_cmpeq_epi8(block, Bytes(0xC2));
    const __m128i c3 = _mm_cmpeq_epi8(block, Bytes(0xC3));
    const __m128i lead = _mm_or_si128(c2, c3);
    // A continuation exactly after each lead, and no other byte past ASCII.
    const __m128i misplaced =
        _mm_or_si128(_mm_xor_si128(continuation, Leads(before)),
                     _mm_andnot_si128(_mm_or_si128(continuation, lead), block));

    // ASCII from 33 and the continuation bytes take the step; ASCII must stay ASCII.
    const __m128i moves = _mm_or_si128(_mm_cmpgt_epi8(block, Bytes(32)), continuation);
    const __m128i stepped = _mm_add_epi8(block, _mm_and_si128(moves, step.step));
    const __m128i leftAscii = _mm_andnot_si128(block, stepped);
    const __m128i continuationCarried = _mm_andnot_si128(
        _mm_cmpgt_epi8(Bytes(0xC0), stepped), _mm_and_si128(continuation, step.carryBack));
    const __m128i nextCarried =
        _mm_andnot_si128(_mm_cmpgt_epi8(Bytes(0xC0), _mm_add_epi8(after, step.step)),
                         _mm_and_si128(lead, step.sign));
    const __m128i result = _mm_add_epi8(stepped, _mm_add_epi8(continuationCarried, nextCarried));

    const __m128i outOfRange =
        _mm_or_si128(_mm_and_si128(c2, _mm_cmpgt_epi8(step.lowestAfterC2, after)),
                     _mm_and_si128(c3, _mm_cmpgt_epi8(after, step.highestAfterC3)));
    return {result,
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(misplaced, leftAscii), outOfRange))};
}

} // namespace

// Each block is loaded again one byte before and one byte after, so that no block waits on the
// one before it.
std::size_t ShiftLatin1Blocks(const char* bytes, std::size_t size, char* out, std::int32_t step) {
    const std::optional<Latin1Step> scalar = Latin1StepOf(step);
    if (!scalar) {
        return 0;
    }
    const Step steps{.step = Bytes(scalar->step),
                     .sign = Bytes(scalar->sign),
                     .carryBack = Bytes(scalar->carryBack),
                     .lowestAfterC2 = Bytes(scalar->lowestAfterC2),
                     .highestAfterC3 = Bytes(scalar->highestAfterC3)};
    std::size_t at = 0;
    int stops = 0;
    // The block after the last is read a byte into, so one byte more than the blocks is needed.
    if (size >= 17) {
        const __m128i first = Load(bytes);
        const Shifted shifted = ShiftBlock(_mm_slli_si128(first, 1), first, Load(bytes + 1), steps);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), shifted.bytes);
        stops = shifted.stops;
        if (stops == 0) {
            for (at = 16; at + 17 <= size; at += 16) {
                const Shifted next =
                    ShiftBlock(Load(bytes + at - 1), Load(bytes + at), Load(bytes + at + 1), steps);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), next.bytes);
                stops = next.stops;
                if (stops != 0) {
                    break;
                }
            }
        }
    }
    // Every byte before the first stop is right, but a lead just before it, whose letter is
    // taken with its continuation or not at all.
    const std::size_t end = at + (stops != 0 ? static_cast<std::size_t>(__builtin_ctz(stops)) : 0);
    return end > 0 && IsLatin1Lead(bytes[end - 1]) ? end - 1 : end;
}

} // namespace vridomat::cli::sse2

#endif
