// SPDX-License-Identifier: GPL-3.0-or-later
// vridomat-cli's options, each once: the command line is read by this table, and --help, the
// man page's option headings and the bash completion are made from it.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace vridomat::cli {

enum class Flag { Step, Output, Raw, AllSteps, Guess, Restore, Brief, Check, Help, Version };

struct OptionInfo {
    Flag flag;
    std::string_view shortName; // "-s", or empty
    // The long names: the Swedish first, then its spelling without å, ä and ö where it has
    // one, then the English.
    std::array<std::string_view, 3> longNames;
    // What the option takes ("STEG"), or empty; a value named "FIL" is completed as a file.
    std::string_view value;
    std::string_view help; // --help's text, in lines of at most 56 characters
};

std::span<const OptionInfo> OptionTable();

// Every name an option goes by, the short one first, empty ones left out.
template <typename OnName> void ForEachName(const OptionInfo& option, OnName&& onName) {
    if (!option.shortName.empty()) {
        onName(option.shortName);
    }
    for (const std::string_view name : option.longNames) {
        if (!name.empty()) {
            onName(name);
        }
    }
}

} // namespace vridomat::cli
