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
void ClearTemporaryFile();

} // namespace vridomat::cli
