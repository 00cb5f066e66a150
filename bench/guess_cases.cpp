// SPDX-License-Identifier: GPL-3.0-or-later
#include "Guess.h"
#include "shift.h"

#include <cstdint>
#include <iostream>
#include <string>

// Reads cases for --gissa from standard input, one a line: a step, a tab and a text in
// Windows-1252 written as hexadecimal. Shifts each text by its step and writes, a line each,
// 1 when the first guess is the step back and 0 when it is not. guess_accuracy.py feeds it.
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
        std::cout << (guesses.ranked.front().step == back ? '1' : '0') << '\n';
    }
    return 0;
}
