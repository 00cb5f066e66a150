// SPDX-License-Identifier: GPL-3.0-or-later
// The visible symbols that stand in for control characters.
#pragma once

namespace vridomat {

// A shifted text may hold C0 control characters and DEL, which would act on a terminal or be
// invisible in a text box. Both programs show them as the visible symbols of Unicode's
// "Control Pictures" block instead (U+2400-U+241F, and U+2421 for DEL).
constexpr bool HasControlPicture(char32_t c) noexcept {
    return c < 0x20 || c == 0x7F;
}

constexpr char16_t ControlPicture(char32_t c) noexcept {
    return c == 0x7F ? char16_t{0x2421} : static_cast<char16_t>(0x2400 + c);
}

} // namespace vridomat
