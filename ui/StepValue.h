#pragma once

#include <QStringView>

#include <cstdint>

// How the step box reads its text: leading spaces, then either an optional sign and decimal
// digits, or a '$', 'x' or '0x' prefix and hexadecimal digits (up to eight, read as a 32-bit
// two's-complement value), and nothing after the last digit. Reading never clamps: a typed 50
// reads as 50. Any other text, the empty one included, reads as `fallback`.
std::int32_t ReadStepValue(QStringView text, std::int32_t fallback);

// The value the box moves to when the focus leaves it or an arrow steps it. A range whose ends
// are equal clamps nothing.
std::int32_t ClampStep(std::int64_t value, std::int32_t minValue, std::int32_t maxValue);
