// SPDX-License-Identifier: GPL-3.0-or-later
// Raw bytes shifted in place, thirty-two at a time with AVX2.
#include "stream/RawBytes.h"

#if defined(VRIDOMAT_AVX2)

#include "shift.h"

#include <immintrin.h>

namespace vridomat::cli::avx2 {

namespace {

// The bytes from 33 up move; the controls, the line breaks and the space stay.
VRIDOMAT_TARGET_AVX2 inline void ShiftBlock(char* bytes, __m256i move, __m256i first) {
    auto* const place = reinterpret_cast<__m256i*>(bytes);
    const __m256i block = _mm256_loadu_si256(place);
    const __m256i moves = _mm256_cmpeq_epi8(_mm256_max_epu8(block, first), block);
    _mm256_storeu_si256(place, _mm256_blendv_epi8(block, _mm256_add_epi8(block, move), moves));
}

} // namespace

VRIDOMAT_TARGET_AVX2 void ShiftRawBytes(char* bytes, std::size_t size, std::int32_t step) {
    const __m256i move = _mm256_set1_epi8(static_cast<char>(step & 0xFF));
    const __m256i first = _mm256_set1_epi8(33);
    std::size_t at = 0;
    // Four blocks a round, so that the loop's own count and jump cost little beside them.
    for (; at + 128 <= size; at += 128) {
        ShiftBlock(bytes + at, move, first);
        ShiftBlock(bytes + at + 32, move, first);
        ShiftBlock(bytes + at + 64, move, first);
        ShiftBlock(bytes + at + 96, move, first);
    }
    for (; at + 32 <= size; at += 32) {
        ShiftBlock(bytes + at, move, first);
    }
    ShiftBytes(bytes + at, bytes + at, size - at, step);
}

} // namespace vridomat::cli::avx2

#endif
