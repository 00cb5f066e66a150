// SPDX-License-Identifier: GPL-3.0-or-later
// The SIMD fast path of the UTF-8 shifter.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)

namespace vridomat::cli::sse2 {

// Sixteen bytes at a time, for the blocks a Swedish or English UTF-8 text is mostly made of: ASCII
// and the two-byte characters. A block is looked at as a whole, with no branch inside it; the
// caller goes on character by character from where the work stops. A character split between
// two blocks is taken with the second.

// How many bytes from `bytes` are whole blocks of ASCII and valid two-byte characters, U+0080 to
// U+07FF: the work stops at the first block that holds anything else.
std::size_t CheckTwoByteBlocks(const char* bytes, std::size_t size);

// Shifts ASCII and Latin-1 letters (U+00A0 to U+00FF) by `step` while every character stays as
// long in UTF-8 as it was: ASCII stays ASCII, a Latin-1 letter stays one. It goes on to the last
// whole character before the first byte it cannot take, also inside a block, so that a lone
// character of another kind costs the caller one character and not a block. Steps beyond 31
// either way, which carry most letters out of Latin-1, are all left to the caller. Returns how
// many bytes it took and wrote to `out`, which has room for as many bytes as `bytes` has.
std::size_t ShiftLatin1Blocks(const char* bytes, std::size_t size, char* out, std::int32_t step);

} // namespace vridomat::cli::sse2

#endif
