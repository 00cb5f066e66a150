// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule of the program: the shift of a byte and of a text of bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vridomat {

// The rule for one byte: above 32 it moves by the step modulo 256, 0-32 stay. Only the low 8
// bits of the step act (-1 is 255, 266 is 10); taking them from the unsigned form keeps
// INT32_MIN free of overflow. The test is on the input byte, never on the shifted one.
constexpr unsigned char ShiftByte(unsigned char byte, std::int32_t step) noexcept {
    const auto delta = static_cast<unsigned char>(static_cast<std::uint32_t>(step));
    return byte > 32 ? static_cast<unsigned char>(byte + delta) : byte;
}

// Moves every byte above 32 by `step` places modulo 256; bytes 0-32 (controls, line breaks,
// tabs, the space) stay, so words and lines keep their shape. Only step modulo 256 matters.
std::string ShiftText(std::string_view text, std::int32_t step);

// The same rule for a caller that streams its text in chunks: `out` receives `size` bytes and
// may be the same buffer as `in` (shifting in place).
void ShiftBytes(const char* in, char* out, std::size_t size, std::int32_t step) noexcept;

} // namespace vridomat
