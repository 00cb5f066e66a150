// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vridomat {

// How a step is written, in the window's step box and after vridomat-cli's -s alike: leading
// spaces, then either an optional sign and decimal digits, or a '$', 'x' or '0x' prefix and
// hexadecimal digits (up to eight, read as a 32-bit two's-complement value), and nothing after
// the last digit. Only ASCII digits count. Reading never clamps: "50" reads as 50. Any other
// text, the empty one included, is no number; each program decides what that means.
std::optional<std::int32_t> ReadStep(std::string_view text) noexcept;

// The value a step box moves to when the focus leaves it or an arrow steps it. A range whose ends
// are equal clamps nothing.
std::int32_t ClampStep(std::int64_t value, std::int32_t minValue, std::int32_t maxValue) noexcept;

} // namespace vridomat
