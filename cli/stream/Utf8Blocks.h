// SPDX-License-Identifier: GPL-3.0-or-later
// The SIMD fast paths for UTF-8 in any script: thirty-two bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vridomat::cli {

// The bytes a block holds; the functions below read that many from `bytes`.
inline constexpr std::size_t kUtf8Block = 32;

} // namespace vridomat::cli

#if defined(__SSE2__)

namespace vridomat::cli::sse2 {

// How many bytes at the start of `bytes` (a block) are whole, valid UTF-8 characters: the check
// of a text in any script.
std::size_t CheckUtf8Block(const char* bytes);

// A block at a time, for the blocks a Cyrillic, Greek, Chinese or emoji text is mostly made of:
// valid UTF-8 characters outside Windows-1252, which stay as they are, between blanks and ASCII
// punctuation, which take the step while they stay ASCII. Returns how many bytes from the start
// of `bytes` (a block) it took and wrote to `out`, which has room for a block: the whole
// characters before the first byte it cannot take, or before a character that runs past the
// block. Characters it leaves
// (those of the code page, overlong or surrogate forms, lone bytes) the caller takes one at a
// time.
std::size_t ShiftForeignBlock(const char* bytes, char* out, std::int32_t step);

} // namespace vridomat::cli::sse2

#endif
