// SPDX-License-Identifier: GPL-3.0-or-later
// What vridomat-cli's command line asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vridomat::cli {

enum class Mode { Shift, AllSteps, Guess, Check };

struct Options {
    std::int32_t step = 1; // as the window's step box starts
    std::optional<std::string> output;
    bool raw = false;
    Mode mode = Mode::Shift;
    bool restore = false; // with --gissa: write the text turned back by the best guess
    bool brief = false;   // with --gissa: only the best step
    bool help = false;
    bool version = false;
    std::vector<std::string> files; // "-" is standard input
    // What the command line asked for that does nothing, to be said before the run.
    std::vector<std::string> notes;
};

// A command line that cannot be carried out; its message says what was wrong.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options ParseOptions(const std::vector<std::string>& arguments);

} // namespace vridomat::cli
