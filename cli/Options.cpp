// SPDX-License-Identifier: GPL-3.0-or-later
// Reads vridomat-cli's command line into Options, in Swedish with ASCII spellings beside. What
// the user typed is shown in messages as file names are, so that it cannot act on the terminal.
#include "Options.h"

#include "ShownText.h"
#include "files/FileErrors.h"
#include "step.h"

namespace vridomat::cli {

namespace {

std::int32_t ParseStep(const std::string& text) {
    if (const auto step = ReadStep(text)) {
        return *step;
    }
    throw UsageError("ogiltigt antal steg " + Quoted(text) +
                     ": ett heltal från -2147483648 till 2147483647 behövs, decimalt eller "
                     "hexadecimalt med $, x eller 0x");
}

void SetMode(Options& options, Mode mode) {
    if (options.mode != Mode::Shift && options.mode != mode) {
        throw UsageError("--alla, --gissa och --kontroll kan inte kombineras");
    }
    options.mode = mode;
}

} // namespace

Options ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (onlyFiles || argument == "-" || !argument.starts_with('-')) {
            options.files.push_back(argument);
            continue;
        }
        // The value of an option that takes one: glued on ("-s3", "--steg=3") or the next
        // argument, which may itself begin with '-' ("-s -3").
        const auto value = [&](std::string_view shortName,
                               std::string_view longName) -> std::optional<std::string> {
            std::string_view arg = argument;
            if (arg == shortName || arg == longName) {
                if (i + 1 >= arguments.size()) {
                    throw UsageError("flaggan " + Printable(argument) + " behöver ett värde");
                }
                return arguments[++i];
            }
            if (arg.starts_with(shortName) && !arg.starts_with("--")) {
                return std::string(arg.substr(shortName.size()));
            }
            if (arg.starts_with(longName) && arg.substr(longName.size()).starts_with('=')) {
                return std::string(arg.substr(longName.size() + 1));
            }
            return std::nullopt;
        };

        if (argument == "--") {
            onlyFiles = true;
        } else if (auto step = value("-s", "--steg")) {
            options.step = ParseStep(*step);
        } else if (auto output = value("-o", "--utdata")) {
            if (output->empty()) {
                throw UsageError("flaggan -o behöver ett filnamn");
            }
            // "-" is standard output, as it is standard input among the files.
            options.output = *output == "-" ? std::nullopt : output;
        } else if (argument == "--rå" || argument == "--ra" || argument == "--raw") {
            options.raw = true;
        } else if (argument == "--alla") {
            SetMode(options, Mode::AllSteps);
        } else if (argument == "--gissa") {
            SetMode(options, Mode::Guess);
        } else if (argument == "--återställ" || argument == "--aterstall" ||
                   argument == "--restore") {
            options.restore = true;
        } else if (argument == "--kontroll") {
            SetMode(options, Mode::Check);
        } else if (argument == "-h" || argument == "--help" || argument == "--hjälp" ||
                   argument == "--hjalp") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else {
            throw UsageError("okänd flagga " + Quoted(argument));
        }
    }
    if (options.restore && options.mode != Mode::Guess) {
        throw UsageError("--återställ hör ihop med --gissa");
    }
    return options;
}

} // namespace vridomat::cli
