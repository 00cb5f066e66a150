// SPDX-License-Identifier: GPL-3.0-or-later
// The shift of a text of bytes.
#include "shift.h"

namespace vridomat {

void ShiftBytes(const char* in, char* out, std::size_t size, std::int32_t step) noexcept {
    // ShiftByte is a select, not a branch, so the compiler vectorises this loop.
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<char>(ShiftByte(static_cast<unsigned char>(in[i]), step));
    }
}

std::string ShiftText(std::string_view text, std::int32_t step) {
    std::string result(text.size(), '\0');
    ShiftBytes(text.data(), result.data(), text.size(), step);
    return result;
}

} // namespace vridomat
