// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vridomat::cli {

struct StepGuess {
    std::int32_t step; // the step that turns the text back
    double score;      // mean log2-likelihood of a character as prose; higher is better
};

// Tries every step from -10 to 10 on a sample of Windows-1252 text and rates how much each
// result looks like Swedish or English prose by its letter frequencies, best first.
std::vector<StepGuess> GuessSteps(std::string_view sample);

} // namespace vridomat::cli
