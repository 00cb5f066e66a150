// SPDX-License-Identifier: GPL-3.0-or-later
// --gissa --återställ: each input turned back by the step its own guess finds.
#include "commands/Commands.h"
#include "commands/Inputs.h"
#include "commands/Sample.h"
#include "commands/Shift.h"
#include "commands/ShiftedOutput.h"
#include "guess/Guess.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <string>

namespace vridomat::cli {

namespace {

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

// Guesses from the beginning of each input, then writes it whole, turned back by its best
// guess, as it is read: the guess needs only its sample, so a text of any size takes no more
// memory than that, and a pipe is turned back as it arrives. Each input has its own step, as
// files shifted one by one may have. A guess that is not sure is not used: a wrong step would
// turn the whole text into nonsense.
int RestoreByGuess(const Options& options, OutputFile& out, Troubles& troubles) {
    const bool several = Inputs(options).size() > 1;
    ShiftedOutput shifted(out, options.raw, true);
    int status = kDone; // 1 and 3 as they come: an input not turned back weighs more
    const bool anyRead = ForEachInput(options, troubles, [&](const std::string& path) {
        InputFile input(path);
        // Each input is read once: the bytes its sample was read from are kept, and turned back
        // before the rest.
        std::string kept;
        const Sample sample = SampleAndGuess(input, options.raw, &kept);
        const Guesses& guesses = sample.guesses;
        const std::string named = several ? input.Name() + ": " : "";
        if (SaidThereIsNoStep(guesses, named, Doubt::CaseWillDo,
                              ", så texten återställs inte: välj steget med -s")) {
            status = kCannotTell;
            return true;
        }
        Options back = options;
        back.step = guesses.ranked[0].step;
        if (several) {
            std::cerr << "vridomat-cli: " << input.Name() << " återställs med steg " << back.step
                      << '\n';
        }
        shifted.ForgetControls();
        ShiftInput(input, back, shifted, std::move(kept));
        if (const std::uint64_t lost = CarriedDown(shifted.Controls(), back.step); lost > 0) {
            std::cerr << "vridomat-cli: " << named << "texten har " << lost
                      << " styrtecken som kan vara tecken som flyttades ned till 32 eller "
                         "lägre; de kommer inte tillbaka\n";
            status = std::max(status, kCharactersLost);
        }
        // Letters alone in one case are the same letters in the other case 32 places on: they
        // come back sure, their case not.
        if (guesses.caseUntold) {
            std::cerr << "vridomat-cli: " << named << "texten är bara bokstäver i ett skiftläge, "
                      << "och steg " << guesses.caseTwin
                      << " ger samma bokstäver i det andra: skiftläget kan vara fel\n";
            status = std::max(status, kCharactersLost);
        }
        return true;
    });
    shifted.Finish();
    return anyRead ? StatusAfter(troubles, status) : kTrouble;
}

} // namespace vridomat::cli
