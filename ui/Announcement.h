// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told once a command has run.
#pragma once

#include <string_view>

namespace vridomat::ui {

// Tells a screen reader what a command did, wherever the focus is, as a notification of the
// window's own that nothing on the screen shows.
void Announce(std::u16string_view message);

} // namespace vridomat::ui
