// SPDX-License-Identifier: GPL-3.0-or-later
// The AVX2 fast path of the UTF-8 shifter for ASCII and Latin-1 letters, where the processor has
// AVX2 (Kernels.h).
#pragma once

#include "stream/Avx2.h"

#include <cstddef>
#include <cstdint>

#if defined(VRIDOMAT_AVX2)

namespace vridomat::cli::avx2 {

// As sse2::ShiftLatin1Blocks (Latin1Blocks.h), thirty-two bytes at a time: shifts ASCII and the
// Latin-1 letters (U+00A0 to U+00FF) by `step` while every character stays as long in UTF-8 as
// it was. It goes on to the last whole character before the first byte it cannot take, also
// inside a block, so that a lone character of another kind costs the caller one character and
// not a block. Returns how many bytes it took and wrote to `out`, which has room for as many
// bytes as `bytes` has.
std::size_t ShiftLatin1Blocks(const char* bytes, std::size_t size, char* out, std::int32_t step);

} // namespace vridomat::cli::avx2

#endif
