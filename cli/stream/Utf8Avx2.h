// SPDX-License-Identifier: GPL-3.0-or-later
// The AVX2 paths for UTF-8 in any script: whole stretches checked, and text outside
// Windows-1252 shifted, thirty-two bytes at a time. They run only where the processor has AVX2
// (Kernels.h).
#pragma once

#include "stream/Avx2.h"

#include <cstddef>
#include <cstdint>

#if defined(VRIDOMAT_AVX2)

namespace vridomat::cli::avx2 {

// The length of `bytes` up to a character that its end cuts, when all of that is whole, valid
// UTF-8 (no overlong forms, surrogates, or code points past U+10FFFF); 0 when any of it is not,
// and the caller then reads it character by character to find where.
std::size_t ValidUtf8Length(const char* bytes, std::size_t size);

// Shifts the start of `bytes`, which the caller knows to be whole, valid UTF-8, into `out`, as
// long as it holds only characters that Windows-1252 has no byte for, which stay as they are,
// and blanks, controls and ASCII that the step keeps within ASCII. Returns how many bytes it
// took: up to the first character it leaves (one of the code page's, or ASCII that the step
// carries beyond it), or else up to the last whole character of its last whole block. `out` has
// room for every byte of `bytes`.
std::size_t ShiftValidForeign(const char* bytes, std::size_t size, char* out, std::int32_t step);

} // namespace vridomat::cli::avx2

#endif
