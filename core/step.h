// SPDX-License-Identifier: GPL-3.0-or-later
// The step: how it is written and read, clamped, and typed into the step box.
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

// The window's step box: its range and start value, how its arrows repeat while held down, and
// how far an arrow steps.
struct StepBoxSettings {
    std::int32_t minValue;
    std::int32_t maxValue;
    std::int32_t startValue;
    int repeatDelayMs;
    int repeatIntervalMs;
    std::int32_t increment;
};
inline constexpr StepBoxSettings kStepBox{-10, 10, 1, 400, 100, 1};

// The value a step box moves to when the focus leaves it or an arrow steps it. A range whose ends
// are equal clamps nothing.
std::int32_t ClampStep(std::int64_t value, std::int32_t minValue, std::int32_t maxValue) noexcept;

// The value of a step box's whole text, as a window's conversion reads it: the step the text
// holds, unclamped, or the box's smallest value when it holds none. A character outside ASCII
// makes the text no number.
std::int32_t ReadStepBox(std::u16string_view text, std::int32_t minValue);

// Whether the step box takes a typed character: digits, '+', '-', the user's decimal separator
// and control characters such as Backspace, but not Enter ('\r'), which would press nothing.
bool StepBoxTakes(char32_t typed, char32_t decimalSeparator) noexcept;

} // namespace vridomat
