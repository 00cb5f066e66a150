// SPDX-License-Identifier: GPL-3.0-or-later
// --gissa: the three likeliest steps of each input, with their scores and the text under each;
// with --kort only the best step.
#include "commands/Commands.h"
#include "commands/Inputs.h"
#include "commands/Sample.h"
#include "guess/Guess.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vridomat::cli {

namespace {

constexpr std::size_t kCandidates = 3;

// Two steps 32 places apart turn letters into the same letters in the other case.
bool CaseTwins(std::int32_t a, std::int32_t b) {
    const std::int32_t apart = std::abs(a - b);
    return apart == 32 || apart == 256 - 32;
}

std::string Report(const Sample& sample) {
    const Guesses& guesses = sample.guesses;
    std::string report = "Steg   Poäng  Texten med steget (högre poäng är bättre)\n";
    for (std::size_t i = 0; i < kCandidates; ++i) {
        const StepGuess& guess = guesses.ranked[i];
        char lead[32];
        std::snprintf(lead, sizeof lead, "%4d  %6.2f  ", static_cast<int>(guess.step),
                      guesses.Score(guess));
        report += lead + FirstLine(sample.text, guess.step);
        for (std::size_t j = 0; j < kCandidates; ++j) {
            if (CaseTwins(guess.step, guesses.ranked[j].step)) {
                report += "  (som steg " + std::to_string(guesses.ranked[j].step) +
                          " i andra skiftläget)";
            }
        }
        report += '\n';
    }
    if (guesses.NearTie()) {
        report += "Osäkert: " + WhyUnsure(guesses) + ".\n";
    }
    return report;
}

} // namespace

int GuessStep(const Options& options, OutputFile& out, Troubles& troubles) {
    const bool several = Inputs(options).size() > 1;
    int status = kDone;
    bool first = true;
    const bool anyRead = ForEachInput(options, troubles, [&](const std::string& path) {
        InputFile input(path);
        const Sample sample = SampleAndGuess(input, options.raw);
        const Guesses& guesses = sample.guesses;
        // Each input is named when there are several, as head names them.
        const std::string named = several ? input.Name() + ": " : "";
        if (SaidThereIsNoStep(guesses, named, options.brief ? Doubt::NoStep : Doubt::Shown)) {
            status = kCannotTell;
            return true;
        }
        if (options.brief) {
            out.Write(named + std::to_string(guesses.ranked[0].step) + '\n');
            return true;
        }
        std::string report = several ? (first ? "==> " : "\n==> ") + input.Name() + " <==\n" : "";
        first = false;
        out.Write(report + Report(sample));
        return true;
    });
    return anyRead ? StatusAfter(troubles, status) : kTrouble;
}

} // namespace vridomat::cli
