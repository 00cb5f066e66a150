#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vridomat {

// Moves every byte above 32 by `step` places modulo 256; bytes 0-32 (controls, line breaks,
// tabs, the space) stay, so words and lines keep their shape. Only step modulo 256 matters.
std::string ShiftText(std::string_view text, std::int32_t step);

// The same rule for a caller that streams its text in chunks: `out` receives `size` bytes and
// may be the same buffer as `in` (shifting in place).
void ShiftBytes(const char* in, char* out, std::size_t size, std::int32_t step) noexcept;

} // namespace vridomat
