// SPDX-License-Identifier: GPL-3.0-or-later
// The things vridomat-cli does, one file each, each writing to the output and returning the exit
// status.
#pragma once

#include "Options.h"
#include "files/Files.h"

namespace vridomat::cli {

// Exit statuses as grep, diff and cmp have them.
inline constexpr int kDone = 0;
inline constexpr int kCharactersLost = 1; // --kontroll found characters the way back loses
inline constexpr int kTrouble = 2;        // wrong use, a file that failed, invalid UTF-8
inline constexpr int kCannotTell = 3;     // --gissa: the text gives nothing to guess from

// The inputs that failed on the way: each is said on standard error and the run goes on with
// the next, as cat and grep do, so that the exit status can still tell of it when standard
// output closes later.
class Troubles {
public:
    void Report(const FileError& error);
    bool Any() const { return any_; }

private:
    bool any_ = false;
};

// Each command reads the inputs named in `options` and writes to `out`; it returns the exit
// status and throws FileError or ClosedPipe. An input that fails is reported into `troubles`
// and the others are read, except when the output is a file replaced all or nothing: then the
// first failure stops the run and the old file stays.
int ShiftInputs(const Options& options, OutputFile& out, Troubles& troubles);
int ShowAllSteps(const Options& options, OutputFile& out, Troubles& troubles);
int GuessStep(const Options& options, OutputFile& out, Troubles& troubles);
int RestoreByGuess(const Options& options, OutputFile& out, Troubles& troubles);
int CheckStep(const Options& options, OutputFile& out, Troubles& troubles);

} // namespace vridomat::cli
