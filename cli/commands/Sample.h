// SPDX-License-Identifier: GPL-3.0-or-later
// The sample --gissa guesses an input's step from, read from its beginning, and what is said
// of the guess.
#pragma once

#include "files/Files.h"
#include "guess/Guess.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vridomat::cli {

// --gissa reads this many characters from the beginning; far more than it needs. It reads no
// more than kSampleBytes of an input for them, so that a text with few characters of the code
// page (CJK, say) is not read to its end, nor held whole when it comes through a pipe.
inline constexpr std::size_t kSampleSize = std::size_t{1} << 14;
inline constexpr std::uint64_t kSampleBytes = std::uint64_t{1} << 20;

// The beginning of an input as Windows-1252 bytes, without the characters the code page lacks.
// The end of an input read whole ends its last word, as a line break after it would: whether
// a text ends in one must not change the guess.
struct Sample {
    std::string text;
    Guesses guesses;
};

// Reads the sample of an input and guesses its step. `kept`, when given, receives every byte
// read, for a pipe that cannot be read again.
Sample SampleAndGuess(InputFile& input, bool raw, std::string* kept = nullptr);

// What a command can do with a guess that is not sure of its step.
enum class Doubt {
    Shown,      // --gissa: show it, with "Osäkert"
    NoStep,     // --kort: there is no step to give
    CaseWillDo, // --återställ: the letters must be sure; their case may be untold, and said
};

// Says on standard error, after `named` (the input's name when there are several), why the
// guesses give no step to use, and returns true; false when they give one. A doubt is said
// with `consequence` after it.
bool SaidThereIsNoStep(const Guesses& guesses, const std::string& named, Doubt doubt,
                       std::string_view consequence = {});

// Why the best step is not sure, as a report and a message say it.
std::string WhyUnsure(const Guesses& guesses);

// The first line of the sample turned back by `step`, at most about 60 characters, shown as a
// report shows a text.
std::string FirstLine(const std::string& sample, std::int32_t step);

} // namespace vridomat::cli
