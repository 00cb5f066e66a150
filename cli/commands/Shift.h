// SPDX-License-Identifier: GPL-3.0-or-later
// The shift of one input into the output, which --gissa --återställ uses too.
#pragma once

#include "Options.h"
#include "commands/ShiftedOutput.h"
#include "files/Files.h"

#include <string>

namespace vridomat::cli {

// Shifts an input into `out` as it is read, after `alreadyRead`, the bytes of a pipe that were
// read before. Nothing of a regular file with invalid UTF-8 is left in the output; a pipe is
// written as it arrives, up to the invalid byte.
void ShiftInput(InputFile& input, const Options& options, ShiftedOutput& out,
                std::string alreadyRead = {});

// Opens the input at `path` and shifts it so.
void ShiftOne(const std::string& path, const Options& options, ShiftedOutput& out);

} // namespace vridomat::cli
