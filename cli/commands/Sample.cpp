// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the sample --gissa guesses from.
#include "commands/Sample.h"

#include "commands/Inputs.h"
#include "cp1252.h"

#include <iostream>

namespace vridomat::cli {

namespace {

// Adds a character to the sample unless it is full; false once it is.
// A run of blanks (spaces, tabs, line breaks) adds only its first, so that a text that starts
// with pages of them still fills the sample with what it says.
bool AddToSample(std::string& sample, const Character& c) {
    const auto isBlank = [](int byte) {
        return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
    };
    const bool repeated =
        isBlank(c.byte) && !sample.empty() && isBlank(static_cast<unsigned char>(sample.back()));
    if (sample.size() < kSampleSize && c.byte != cp1252::kUnmapped && !repeated) {
        sample.push_back(static_cast<char>(c.byte));
    }
    return sample.size() < kSampleSize;
}

} // namespace

bool ReadSample(InputFile& input, bool raw, std::uint64_t& budget, std::string& sample,
                std::string* kept) {
    return ReadCharacters(input, raw, budget, kept,
                          [&](const Character& c) { return AddToSample(sample, c); });
}

int CannotTell(const Guesses& guesses, const Troubles& troubles) {
    std::cerr << "vridomat-cli: texten räcker inte för en gissning: "
              << (guesses.characters == 0
                      ? "den har inga tecken i Windows-1252 utom blanktecken\n"
                      : "inget steg gör den till något som liknar svensk eller engelsk prosa\n");
    return StatusAfter(troubles, kCannotTell);
}

} // namespace vridomat::cli
