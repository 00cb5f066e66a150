// SPDX-License-Identifier: GPL-3.0-or-later
// Reads vridomat-cli's command line into Options, by the option table. What the user typed is
// shown in messages as file names are, so that it cannot act on the terminal.
#include "Options.h"

#include "OptionTable.h"
#include "step.h"
#include "text/ShownText.h"

#include <optional>
#include <string_view>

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

// The option an argument names, with its value when it takes one: glued on ("-s3", "-s=3",
// "--steg=3") or the next argument, which may itself begin with '-' ("-s -3").
struct Named {
    const OptionInfo* option = nullptr;
    std::string value;
};

// The option whose long name an argument begins ("--gis", "--st=3"), as getopt_long takes an
// unambiguous beginning: the argument with that name written out, or nothing.
std::optional<std::string> Completed(std::string_view argument) {
    if (!argument.starts_with("--") || argument.size() < 3) {
        return std::nullopt;
    }
    const std::string_view typed = argument.substr(0, argument.find('='));
    const OptionInfo* found = nullptr;
    std::string candidates;
    for (const OptionInfo& option : OptionTable()) {
        for (const std::string_view name : option.longNames) {
            if (!name.empty() && name.starts_with(typed) && found != &option) {
                candidates.append(candidates.empty() ? "" : ", ").append(name);
                if (found != nullptr) {
                    throw UsageError("flaggan " + Quoted(std::string(typed)) +
                                     " kan vara flera: " + candidates);
                }
                found = &option;
            }
        }
    }
    if (found == nullptr) {
        return std::nullopt;
    }
    return std::string(found->longNames[0]) + std::string(argument.substr(typed.size()));
}

Named Recognise(const std::vector<std::string>& arguments, std::size_t& i,
                std::optional<std::string> completed = std::nullopt) {
    const std::string_view argument = completed ? *completed : arguments[i];
    for (const OptionInfo& option : OptionTable()) {
        std::optional<std::string_view> glued;
        bool exact = false;
        ForEachName(option, [&](std::string_view name) {
            if (argument == name) {
                exact = true;
            } else if (!option.value.empty() && argument.starts_with(name)) {
                const std::string_view rest = argument.substr(name.size());
                // A short name takes its value right after it, with or without '='.
                if (name.size() == 2 || rest.starts_with('=')) {
                    glued = rest.starts_with('=') ? rest.substr(1) : rest;
                }
            }
        });
        if (!exact && !glued) {
            continue;
        }
        if (option.value.empty()) {
            return {&option, {}};
        }
        if (glued) {
            return {&option, std::string(*glued)};
        }
        if (i + 1 >= arguments.size()) {
            throw UsageError("flaggan " + Printable(argument) + " behöver ett värde");
        }
        return {&option, arguments[++i]};
    }
    if (!completed) {
        if (auto written = Completed(argument)) {
            return Recognise(arguments, i, std::move(written));
        }
    }
    throw UsageError("okänd flagga " + Quoted(arguments[i]));
}

// Says what was asked for that the mode does nothing with.
void NoteWhatDoesNothing(Options& options, bool stepGiven) {
    if (stepGiven && options.mode == Mode::AllSteps) {
        options.notes.push_back("-s har ingen verkan med --alla, som visar varje steg från -10 "
                                "till 10");
    }
    if (stepGiven && options.mode == Mode::Guess) {
        options.notes.push_back("-s har ingen verkan med --gissa, som prövar alla steg");
    }
    if (options.brief && options.mode != Mode::Guess) {
        options.notes.push_back("--kort har ingen verkan utan --gissa");
    } else if (options.brief && options.restore) {
        options.notes.push_back("--kort har ingen verkan med --återställ, som skriver texten");
    }
}

} // namespace

Options ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    bool onlyFiles = false;
    bool stepGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (onlyFiles || argument == "-" || !argument.starts_with('-')) {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        const Named named = Recognise(arguments, i);
        switch (named.option->flag) {
        case Flag::Step:
            options.step = ParseStep(named.value);
            stepGiven = true;
            break;
        case Flag::Output:
            if (named.value.empty()) {
                throw UsageError("flaggan -o behöver ett filnamn");
            }
            // "-" is standard output, as it is standard input among the files.
            options.output =
                named.value == "-" ? std::nullopt : std::optional<std::string>(named.value);
            break;
        case Flag::Raw:
            options.raw = true;
            break;
        case Flag::AllSteps:
            SetMode(options, Mode::AllSteps);
            break;
        case Flag::Guess:
            SetMode(options, Mode::Guess);
            break;
        case Flag::Restore:
            options.restore = true;
            break;
        case Flag::Brief:
            options.brief = true;
            break;
        case Flag::Check:
            SetMode(options, Mode::Check);
            break;
        case Flag::Help:
            options.help = true;
            break;
        case Flag::Version:
            options.version = true;
            break;
        }
    }
    if (options.restore && options.mode != Mode::Guess) {
        throw UsageError("--återställ hör ihop med --gissa");
    }
    NoteWhatDoesNothing(options, stepGiven);
    return options;
}

} // namespace vridomat::cli
