// SPDX-License-Identifier: GPL-3.0-or-later
// The character each Windows-1252 byte becomes under a step: the rule as one table.
#pragma once

#include "cp1252.h"
#include "shift.h"

#include <array>
#include <cstdint>

namespace vridomat {

// By input byte, the code point the shifted byte stands for. The window, the stream and the
// reports look characters up here, so the byte rule and the code page meet in one place.
using ShiftTable = std::array<char16_t, 256>;

constexpr ShiftTable MakeShiftTable(std::int32_t step) noexcept {
    ShiftTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[static_cast<std::size_t>(byte)] =
            cp1252::ToCodePoint(ShiftByte(static_cast<unsigned char>(byte), step));
    }
    return table;
}

} // namespace vridomat
