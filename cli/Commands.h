// SPDX-License-Identifier: GPL-3.0-or-later
// The four things vridomat-cli does, each writing to the output and returning the exit status.
#pragma once

#include "Files.h"
#include "Options.h"

namespace vridomat::cli {

// Exit statuses as grep, diff and cmp have them.
inline constexpr int kDone = 0;
inline constexpr int kCharactersLost = 1; // --kontroll found characters the way back loses
inline constexpr int kTrouble = 2;        // wrong use, a file that failed, invalid UTF-8
inline constexpr int kCannotTell = 3;     // --gissa: the text gives nothing to guess from

// Each command reads the inputs named in `options` and writes to `out`; it returns the exit
// status and throws FileError or ClosedPipe.
int ShiftInputs(const Options& options, OutputFile& out);
int ShowAllSteps(const Options& options, OutputFile& out);
int GuessStep(const Options& options, OutputFile& out);
int CheckStep(const Options& options, OutputFile& out);

} // namespace vridomat::cli
