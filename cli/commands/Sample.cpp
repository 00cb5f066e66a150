// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the sample --gissa guesses from, and showing it under a step.
#include "commands/Sample.h"

#include "commands/Inputs.h"
#include "cp1252.h"
#include "shift.h"
#include "text/ShownText.h"

#include <iostream>

namespace vridomat::cli {

namespace {

bool IsBlank(int byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

// Adds a character to the sample unless it is full; false once it is.
// A run of blanks (spaces, tabs, line breaks) adds only its first, so that a text that starts
// with pages of them still fills the sample with what it says.
bool AddToSample(std::string& sample, const Character& c) {
    const bool repeated =
        IsBlank(c.byte) && !sample.empty() && IsBlank(static_cast<unsigned char>(sample.back()));
    if (sample.size() < kSampleSize && c.byte != cp1252::kUnmapped && !repeated) {
        sample.push_back(static_cast<char>(c.byte));
    }
    return sample.size() < kSampleSize;
}

} // namespace

Sample SampleAndGuess(InputFile& input, bool raw, std::string* kept) {
    Sample sample;
    std::uint64_t budget = kSampleBytes;
    const bool whole = ReadCharacters(
        input, raw, budget, kept, [&](const Character& c) { return AddToSample(sample.text, c); });
    const bool endsInWord =
        !sample.text.empty() && !IsBlank(static_cast<unsigned char>(sample.text.back()));
    sample.guesses = GuessSteps(whole && endsInWord ? sample.text + '\n' : sample.text);
    return sample;
}

std::string WhyUnsure(const Guesses& guesses) {
    const std::string best = std::to_string(guesses.ranked[0].step);
    if (guesses.caseUntold && !guesses.LettersUnsure()) {
        return "steg " + best + " och " + std::to_string(guesses.caseTwin) +
               " ger samma bokstäver i olika skiftläge";
    }
    return "steg " + best + " och " + std::to_string(guesses.ranked[1].step) +
           " passar nästan lika bra";
}

bool SaidThereIsNoStep(const Guesses& guesses, const std::string& named, Doubt doubt,
                       std::string_view consequence) {
    if (!guesses.CanTell()) {
        std::cerr << "vridomat-cli: " << named << "texten räcker inte för en gissning: "
                  << (guesses.characters == 0
                          ? "den har inga tecken i Windows-1252 utom blanktecken\n"
                          : "inget steg gör den till något som liknar svensk eller engelsk "
                            "prosa\n");
        return true;
    }
    const bool unsure = doubt == Doubt::NoStep       ? guesses.NearTie()
                        : doubt == Doubt::CaseWillDo ? guesses.LettersUnsure()
                                                     : false;
    if (unsure) {
        std::cerr << "vridomat-cli: " << named << "gissningen är osäker (" << WhyUnsure(guesses)
                  << ")" << consequence << '\n';
        return true;
    }
    return false;
}

std::string FirstLine(const std::string& sample, std::int32_t step) {
    constexpr std::size_t kShown = 60;
    std::size_t start = 0;
    while (start < sample.size() && IsBlank(static_cast<unsigned char>(sample[start]))) {
        ++start;
    }
    std::string line;
    std::size_t count = 0;
    for (std::size_t i = start; i < sample.size(); ++i) {
        const auto byte = static_cast<unsigned char>(sample[i]);
        if (byte == '\n' || byte == '\r') {
            break;
        }
        if (count == kShown) {
            line += "…";
            break;
        }
        // A tab reads as a space, as --alla reads it.
        AppendShown(line, byte == '\t' ? U' ' : cp1252::ToCodePoint(ShiftByte(byte, step)));
        ++count;
    }
    return line;
}

} // namespace vridomat::cli
