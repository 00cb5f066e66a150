// SPDX-License-Identifier: GPL-3.0-or-later
// vridomat-cli's files: its inputs, its output, and what is said when either fails.
#pragma once

#include "files/FileErrors.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"

#include <cstddef>

namespace vridomat::cli {

// A pipe is read, and a file read ahead, in chunks of this size.
inline constexpr std::size_t kChunkSize = std::size_t{1} << 18;

} // namespace vridomat::cli
