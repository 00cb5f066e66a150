// SPDX-License-Identifier: GPL-3.0-or-later
// Raw bytes shifted in place with AVX2, where the processor has it (Kernels.h).
#pragma once

#include "stream/Avx2.h"

#include <cstddef>
#include <cstdint>

#if defined(VRIDOMAT_AVX2)

namespace vridomat::cli::avx2 {

// Shifts `size` bytes in place by the byte rule, thirty-two at a time, so that a chunk is
// shifted while it is still in the cache that reading it filled.
void ShiftRawBytes(char* bytes, std::size_t size, std::int32_t step);

} // namespace vridomat::cli::avx2

#endif
