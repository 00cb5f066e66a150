// SPDX-License-Identifier: GPL-3.0-or-later
// --gissa: the three likeliest steps, with their scores.
#include "commands/Commands.h"
#include "commands/Inputs.h"
#include "commands/Sample.h"
#include "guess/Guess.h"

#include <cstdio>
#include <string>

namespace vridomat::cli {

int GuessStep(const Options& options, OutputFile& out, Troubles& troubles) {
    std::string sample;
    std::uint64_t budget = kSampleBytes;
    const bool anyRead = ForEachInput(options, out, troubles, [&](const std::string& path) {
        InputFile input(path);
        return ReadSample(input, options.raw, budget, sample);
    });
    if (!anyRead) {
        return kTrouble;
    }
    const Guesses guesses = GuessSteps(sample);
    if (!guesses.CanTell()) {
        return CannotTell(guesses, troubles);
    }
    std::string report = "Steg  Poäng (högre är bättre)\n";
    for (std::size_t i = 0; i < 3; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%4d  %.2f\n", static_cast<int>(guesses.ranked[i].step),
                      guesses.Score(guesses.ranked[i]));
        report += line;
    }
    if (guesses.NearTie()) {
        report += "Osäkert: steg " + std::to_string(guesses.ranked[0].step) + " och " +
                  std::to_string(guesses.ranked[1].step) + " passar nästan lika bra.\n";
    }
    out.Write(report);
    return StatusAfter(troubles, kDone);
}

} // namespace vridomat::cli
