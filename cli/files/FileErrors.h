// SPDX-License-Identifier: GPL-3.0-or-later
// What goes wrong with files, and how it is said: the errors vridomat-cli reports, the system's
// errors in Swedish, and file names made safe to show.
#pragma once

#include <stdexcept>
#include <string>

namespace vridomat::cli {

// An input or output that failed; the message names the file and the reason in Swedish.
struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Standard output was closed by its reader (as `| head` does): not an error to report.
struct ClosedPipe {};

// Says a system error in Swedish.
std::string Reason(int error);

// The reason for a failure on `path`, naming its folder when that is what is missing or wrong.
std::string PathReason(const std::string& path, int error);

// Throws FileError: "kan inte WHAT 'path': reason".
[[noreturn]] void FailOn(const std::string& what, const std::string& path, int error);

} // namespace vridomat::cli
