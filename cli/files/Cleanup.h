// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary output file that a signal must not leave behind.
#pragma once

#include <string>

namespace vridomat::cli {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program as they would anyway (status 128 +
// signal), but first remove the temporary file named here, so that an interrupted -o leaves
// nothing behind. Signals that were ignored at start stay ignored, as a background job needs.
void InstallSignalCleanup();
void SetTemporaryFile(const std::string& path);
// Creates a file from `pathTemplate` (ending in XXXXXX) as mkostemp does, and names it here with
// the signals held back meanwhile, so that none can end the program between the two and leave
// the file behind. Returns its descriptor, or -1 with errno set.
int CreateTemporaryFile(std::string& pathTemplate);
void ClearTemporaryFile();

} // namespace vridomat::cli
