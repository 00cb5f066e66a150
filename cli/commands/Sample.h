// SPDX-License-Identifier: GPL-3.0-or-later
// The sample --gissa guesses from, read from the beginning of the inputs, and what is said when
// it gives nothing to guess from.
#pragma once

#include "commands/Commands.h"
#include "files/Files.h"
#include "guess/Guess.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vridomat::cli {

// --gissa reads this many characters from the beginning; far more than it needs. It reads no
// more than kSampleBytes of the inputs for them, so that a text with few characters of the code
// page (CJK, say) is not read to its end, nor held whole when it comes through a pipe.
inline constexpr std::size_t kSampleSize = std::size_t{1} << 14;
inline constexpr std::uint64_t kSampleBytes = std::uint64_t{1} << 20;

// Adds the input's characters to `sample` until it is full or `budget` bytes are used up;
// false once either is. `kept`, when given, receives every byte read, for a pipe that cannot be
// read again.
bool ReadSample(InputFile& input, bool raw, std::uint64_t& budget, std::string& sample,
                std::string* kept = nullptr);

// Says on standard error why the guesses cannot tell a step; returns the status for it.
int CannotTell(const Guesses& guesses, const Troubles& troubles);

} // namespace vridomat::cli
