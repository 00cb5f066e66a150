// SPDX-License-Identifier: GPL-3.0-or-later
// --gissa --återställ: the inputs turned back by the step the guess finds.
#include "commands/Commands.h"
#include "commands/Inputs.h"
#include "commands/Sample.h"
#include "commands/Shift.h"
#include "guess/Guess.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace vridomat::cli {

namespace {

// An input as far as --gissa has read it for its sample. A file named on the command line is
// closed and opened again to be turned back, so that any number of them can be named; standard
// input and pipes stay open, with the bytes read from them.
struct SampledInput {
    std::unique_ptr<InputFile> input;
    std::string kept;
    bool failed = false;
};

// How many of the controls in a text turned back by `step` may be characters above 32 that the
// shift carried down to a control, which the step back leaves as they are: those the step would
// carry up past 32 again, were it not a control. Tabs and line breaks are left out: they are
// most often the text's own.
std::uint64_t CarriedDown(const std::array<std::uint64_t, 32>& controls, std::int32_t step) {
    std::uint64_t count = 0;
    for (std::int32_t byte = 0; byte < 32; ++byte) {
        const std::int32_t carried = byte + step;
        const bool fromAbove = carried > 32 || carried < 0;
        if (fromAbove && byte != '\t' && byte != '\n' && byte != '\r') {
            count += controls[static_cast<std::size_t>(byte)];
        }
    }
    return count;
}

} // namespace

// Guesses from the beginning of the inputs, then writes them whole, turned back by the best
// guess, as they are read: the guess needs only its sample, so a text of any size takes no
// more memory than that, and a pipe is turned back as it arrives. A guess that is not sure is
// not used: a wrong step would turn the whole text into nonsense.
int RestoreByGuess(const Options& options, OutputFile& out, Troubles& troubles) {
    const std::vector<std::string> paths = Inputs(options);
    std::vector<SampledInput> sampled;
    std::string sample;
    std::uint64_t budget = kSampleBytes;
    bool more = true;
    bool anyRead = false;
    for (std::size_t i = 0; i < paths.size() && more; ++i) {
        SampledInput& current = sampled.emplace_back();
        try {
            auto input = std::make_unique<InputFile>(paths[i]);
            // A regular file is read again from its start; a pipe only once.
            more = ReadSample(*input, options.raw, budget, sample,
                              input->IsRegular() ? nullptr : &current.kept);
            if (paths[i] == "-" || !input->IsRegular()) {
                current.input = std::move(input);
            }
            anyRead = true;
        } catch (const FileError& error) {
            if (out.IsAtomic()) {
                throw;
            }
            troubles.Report(error);
            current.failed = true;
        }
    }
    if (!anyRead) {
        return kTrouble;
    }
    const Guesses guesses = GuessSteps(sample);
    if (!guesses.CanTell()) {
        return CannotTell(guesses, troubles);
    }
    if (guesses.NearTie()) {
        std::cerr << "vridomat-cli: gissningen är osäker (steg " << guesses.ranked[0].step
                  << " och " << guesses.ranked[1].step
                  << " passar nästan lika bra), så texten återställs inte: välj steget med -s\n";
        return StatusAfter(troubles, kCannotTell);
    }
    Options back = options;
    back.step = guesses.ranked[0].step;
    out.CountControls();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        try {
            if (i >= sampled.size() || !sampled[i].input) {
                if (i >= sampled.size() || !sampled[i].failed) {
                    ShiftOne(paths[i], back, out);
                }
                continue;
            }
            InputFile& input = *sampled[i].input;
            if (input.IsRegular()) {
                input.Rewind();
            }
            ShiftInput(input, back, out, std::move(sampled[i].kept));
            sampled[i].input.reset();
        } catch (const FileError& error) {
            if (out.IsAtomic()) {
                throw;
            }
            troubles.Report(error);
        }
    }
    if (const std::uint64_t lost = CarriedDown(out.ControlsWritten(), back.step); lost > 0) {
        std::cerr << "vridomat-cli: texten har " << lost
                  << " styrtecken som kan vara tecken som flyttades ned till 32 eller lägre; "
                     "de kommer inte tillbaka\n";
        return StatusAfter(troubles, kCharactersLost);
    }
    return StatusAfter(troubles, kDone);
}

} // namespace vridomat::cli
