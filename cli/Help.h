// SPDX-License-Identifier: GPL-3.0-or-later
// What vridomat-cli --help shows.
#pragma once

#include <string>

namespace vridomat::cli {

std::string HelpText();

} // namespace vridomat::cli
