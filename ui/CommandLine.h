// SPDX-License-Identifier: GPL-3.0-or-later
// The window's answers to --help and --version, given on standard output before any window
// opens, as GNU and Qt programs give them.
#pragma once

#include <optional>

namespace vridomat::ui {

// The exit status when the command line asks for help or the version (0, or 2 when standard
// output cannot take the answer); nothing when the window is to open. Qt's own options, such as
// -platform, are left to Qt.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);

} // namespace vridomat::ui
