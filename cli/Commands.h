#pragma once

#include "Files.h"
#include "Options.h"

namespace vridomat::cli {

// Each command reads the inputs named in `options` and writes to `out`; it returns the exit
// status and throws FileError or ClosedPipe.
int ShiftInputs(const Options& options, OutputFile& out);
int ShowAllSteps(const Options& options, OutputFile& out);
int GuessStep(const Options& options, OutputFile& out);
int CheckStep(const Options& options, OutputFile& out);

} // namespace vridomat::cli
