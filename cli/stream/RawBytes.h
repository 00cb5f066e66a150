// SPDX-License-Identifier: GPL-3.0-or-later
// Raw bytes shifted in place, as fast as the processor allows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vridomat::cli {

// Shifts `size` bytes in place by the byte rule: thirty-two at a time with AVX2 where it is in
// use, so that a chunk is shifted while it is still in the cache that reading it filled.
void ShiftRawBytes(char* bytes, std::size_t size, std::int32_t step);

} // namespace vridomat::cli
