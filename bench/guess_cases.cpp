// SPDX-License-Identifier: GPL-3.0-or-later
// Answers guess_accuracy.py's cases: what --gissa makes of each text shifted by its step.
#include "guess/Guess.h"
#include "shift.h"

#include <cstdint>
#include <iostream>
#include <string>

// Reads cases from standard input, one a line: a step, a tab and a text in Windows-1252 written
// as hexadecimal. Shifts each text by its step and writes a line for each: "right" when the
// first guess is the step back and --gissa is sure of it, "unsure" when it says "Osäkert" or
// cannot tell at all, "wrong" when it is sure of another step.
int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::size_t tab = line.find('\t');
        const auto step = static_cast<std::int32_t>(std::stol(line.substr(0, tab)));
        std::string text;
        for (std::size_t i = tab + 1; i + 1 < line.size(); i += 2) {
            text.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
        }
        const auto guesses = vridomat::cli::GuessSteps(vridomat::ShiftText(text, step));
        const auto back = static_cast<std::int8_t>(static_cast<std::uint8_t>(-step));
        if (!guesses.CanTell() || guesses.NearTie()) {
            std::cout << "unsure\n";
        } else {
            std::cout << (guesses.ranked.front().step == back ? "right\n" : "wrong\n");
        }
    }
    return 0;
}
