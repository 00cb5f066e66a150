// SPDX-License-Identifier: GPL-3.0-or-later
#include "shift.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

// Checks, on any text and any step, what every caller relies on: the length is kept, bytes up to
// 32 never move, and for the steps the step box offers the opposite step restores every byte
// that the first shift did not carry down to 32 or below.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(std::int32_t)) {
        return 0;
    }
    std::int32_t step = 0;
    std::memcpy(&step, data, sizeof step);
    const std::string_view text(reinterpret_cast<const char*>(data) + sizeof step,
                                size - sizeof step);

    const std::string shifted = vridomat::ShiftText(text, step);
    if (shifted.size() != text.size()) {
        std::abort();
    }
    const std::int32_t boxStep = step % 11;
    const std::string there = vridomat::ShiftText(text, boxStep);
    const std::string back = vridomat::ShiftText(there, -boxStep);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto in = static_cast<unsigned char>(text[i]);
        const auto out = static_cast<unsigned char>(shifted[i]);
        if (in <= 32 && out != in) {
            std::abort();
        }
        if (in > 32 && out != static_cast<unsigned char>(in + static_cast<std::uint32_t>(step))) {
            std::abort();
        }
        const auto carried = static_cast<unsigned char>(there[i]);
        const bool lost = in > 32 && carried <= 32;
        if (back[i] != (lost ? there[i] : text[i])) {
            std::abort();
        }
    }
    return 0;
}
