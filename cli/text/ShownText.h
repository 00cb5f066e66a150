// SPDX-License-Identifier: GPL-3.0-or-later
// How a text from outside (a file name, an option, a character of a report) is shown on the
// terminal, so that nothing in it can act on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace vridomat::cli {

// C0 controls and DEL as their visible symbols, C1 controls as U+FFFD, anything else as it is.
void AppendShown(std::string& line, char32_t codePoint);

// Bytes as UTF-8 that is safe to show: each character as AppendShown shows it, and each byte
// that is no valid UTF-8 as U+FFFD.
std::string Printable(std::string_view bytes);

// A file name or an option between quotes, shown as Printable shows it.
std::string Quoted(const std::string& path);

} // namespace vridomat::cli
