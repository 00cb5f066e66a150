// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own messages, in the Swedish every front-end shows them in.
#pragma once

#include <string_view>

namespace vridomat::messages {

// A text too large for the memory left: a box refuses it and keeps what it held.
inline constexpr std::u16string_view kOutOfMemory = u"Minnet räcker inte för den här texten.";

} // namespace vridomat::messages
