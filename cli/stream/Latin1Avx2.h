// SPDX-License-Identifier: GPL-3.0-or-later
// The AVX2 fast path of the UTF-8 shifter for ASCII and Latin-1 letters, where the processor has
// AVX2 (Kernels.h).
#pragma once

#include "stream/Avx2.h"

#include <cstddef>
#include <cstdint>

#if defined(VRIDOMAT_AVX2)

namespace vridomat::cli::avx2 {

// As sse2::ShiftLatin1Blocks (Latin1Blocks.h), thirty-two bytes at a time.
std::size_t ShiftLatin1Blocks(const char* bytes, std::size_t size, char* out, std::int32_t step);

} // namespace vridomat::cli::avx2

#endif
