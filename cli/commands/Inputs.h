// SPDX-License-Identifier: GPL-3.0-or-later
// The input pipeline every command reads through: each named input in turn, its chunks, its
// characters, and the error policy for an input that fails.
#pragma once

#include "Options.h"
#include "commands/Commands.h"
#include "files/Files.h"
#include "stream/Characters.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vridomat::cli {

// The inputs named, or standard input when none is.
std::vector<std::string> Inputs(const Options& options);

// `status`, or kTrouble once any input failed on the way.
int StatusAfter(const Troubles& troubles, int status);

// Reads each input with `readInput` until it returns false. An input that fails is reported
// and the next one read, so that every input that fails is named; a file replaced all or
// nothing then keeps its old text. Returns whether any input was read: a report on none would
// only mislead.
bool ForEachInput(const Options& options, Troubles& troubles,
                  const std::function<bool(const std::string&)>& readInput);

// Passes each chunk of the input to `onChunk`, which may change it in place, until it returns
// false or the input ends: one thread, one buffer that stays in the cache, as cat does.
void ReadChunks(InputFile& input, const std::function<bool(std::span<char>)>& onChunk);

inline constexpr std::uint64_t kWhole = UINT64_MAX; // no budget: the whole input

// Reads an input's characters until `onCharacter` returns false or `budget` bytes are used up;
// returns false when stopped so. What lies beyond is not looked at: invalid UTF-8 there is no
// fault of the input, however its bytes were split into chunks on the way. `kept`, when given,
// receives every byte read, beyond the budget too, for a pipe that cannot be read again.
bool ReadCharacters(InputFile& input, bool raw, std::uint64_t& budget, std::string* kept,
                    const std::function<bool(const Character&)>& onCharacter);

// Reads a whole input's characters as the reports show and count them: a UTF-8 byte-order mark
// first in it is no character of the text, as editors show it.
bool ReadTextCharacters(InputFile& input, bool raw,
                        const std::function<bool(const Character&)>& onCharacter);

} // namespace vridomat::cli
