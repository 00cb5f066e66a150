// SPDX-License-Identifier: GPL-3.0-or-later
// Thirty-two bytes of ASCII and Latin-1 letters at a time, checked and shifted with AVX2.
#include "stream/Latin1Avx2.h"

#include "stream/Latin1Step.h"

#if defined(VRIDOMAT_AVX2)

#include <immintrin.h>
#include <optional>

namespace vridomat::cli::avx2 {

namespace {

VRIDOMAT_TARGET_AVX2 __m256i Bytes(int byte) {
    return _mm256_set1_epi8(static_cast<char>(byte));
}

VRIDOMAT_TARGET_AVX2 __m256i Load(const char* bytes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

// C2 or C3, the lead bytes of U+0080 to U+00FF, as 0xFF; 0 elsewhere.
VRIDOMAT_TARGET_AVX2 __m256i Leads(__m256i bytes) {
    return _mm256_cmpeq_epi8(_mm256_and_si256(bytes, Bytes(0xFE)), Bytes(0xC2));
}

// What a block's shift needs of the step (Latin1Step), in every byte.
struct Step {
    __m256i step;
    __m256i sign;
    __m256i carryBack; // the step's sign times -40
    __m256i lowestAfterC2;
    __m256i highestAfterC3;
};

struct Shifted {
    __m256i bytes;
    std::uint32_t stops; // a bit for each byte that cannot be taken, the first byte's lowest
};

// Shifts a block, with the bytes one place before it and one place after it, which carry the
// lead of a letter that begins before the block and the continuation of one that ends after it.
// The bytes 80 to BF are the signed bytes below C0, and the bytes past ASCII are negative.
VRIDOMAT_TARGET_AVX2 Shifted ShiftBlock(__m256i before, __m256i block, __m256i after,
                                        const Step& step) {
    const __m256i continuation = _mm256_cmpgt_epi8(Bytes(0xC0), block);
    const __m256i c2 = _mm256_cmpeq_epi8(block, Bytes(0xC2));
    const __m256i c3 = _mm256_cmpeq_epi8(block, Bytes(0xC3));
    const __m256i lead = _mm256_or_si256(c2, c3);
    // A continuation exactly after each lead, and no other byte past ASCII.
    const __m256i misplaced =
        _mm256_or_si256(_mm256_xor_si256(continuation, Leads(before)),
                        _mm256_andnot_si256(_mm256_or_si256(continuation, lead), block));

    // ASCII from 33 and the continuation bytes take the step; ASCII must stay ASCII.
    const __m256i moves = _mm256_or_si256(_mm256_cmpgt_epi8(block, Bytes(32)), continuation);
    const __m256i stepped = _mm256_add_epi8(block, _mm256_and_si256(moves, step.step));
    const __m256i leftAscii = _mm256_andnot_si256(block, stepped);
    const __m256i continuationCarried = _mm256_andnot_si256(
        _mm256_cmpgt_epi8(Bytes(0xC0), stepped), _mm256_and_si256(continuation, step.carryBack));
    const __m256i nextCarried =
        _mm256_andnot_si256(_mm256_cmpgt_epi8(Bytes(0xC0), _mm256_add_epi8(after, step.step)),
                            _mm256_and_si256(lead, step.sign));
    const __m256i result =
        _mm256_add_epi8(stepped, _mm256_add_epi8(continuationCarried, nextCarried));

    const __m256i outOfRange =
        _mm256_or_si256(_mm256_and_si256(c2, _mm256_cmpgt_epi8(step.lowestAfterC2, after)),
                        _mm256_and_si256(c3, _mm256_cmpgt_epi8(after, step.highestAfterC3)));
    const auto stops = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(misplaced, leftAscii), outOfRange)));
    return {result, stops};
}

// The block moved one byte on, a zero first: what is before its bytes when nothing is.
VRIDOMAT_TARGET_AVX2 __m256i AfterNothing(__m256i block) {
    return _mm256_alignr_epi8(block, _mm256_permute2x128_si256(block, block, 0x08), 15);
}

} // namespace

// Each block is loaded again one byte before and one byte after, rather than moved across the
// halves of the register, so that no block waits on the one before it.
VRIDOMAT_TARGET_AVX2 std::size_t ShiftLatin1Blocks(const char* bytes, std::size_t size, char* out,
                                                   std::int32_t step) {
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
    std::uint32_t stops = 0;
    // The block after the last is read a byte into, so one byte more than the blocks is needed.
    if (size >= 33) {
        const __m256i first = Load(bytes);
        const Shifted shifted = ShiftBlock(AfterNothing(first), first, Load(bytes + 1), steps);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), shifted.bytes);
        stops = shifted.stops;
        if (stops == 0) {
            for (at = 32; at + 33 <= size; at += 32) {
                const Shifted next =
                    ShiftBlock(Load(bytes + at - 1), Load(bytes + at), Load(bytes + at + 1), steps);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), next.bytes);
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

} // namespace vridomat::cli::avx2

#endif
