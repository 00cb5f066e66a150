// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vridomat::cli {

// Shifts a regular file's bytes, from `start` to the end it had when opened, straight from the
// page cache into a small buffer and hands each buffer to `write`: one copy less than read()
// makes, so raw mode touches the data no more often than cat does. A file that shrinks
// meanwhile ends the run with a FileError instead of a crash. Returns the offset reached; false
// in `mapped` when the file cannot be mapped at all and must be read instead.
std::uint64_t ShiftMapped(int fd, off_t start, off_t end, std::int32_t step,
                          const std::string& name,
                          const std::function<void(std::string_view)>& write, bool& mapped);

} // namespace vridomat::cli
