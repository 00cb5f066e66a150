// SPDX-License-Identifier: GPL-3.0-or-later
// The window's conversion against the rule written out on its own: any text of UTF-16 units,
// unpaired surrogates included, under any step.
#include "reference_shift.h"
#include "window_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t step = 0;
    if (size < sizeof step) {
        return 0;
    }
    std::memcpy(&step, data, sizeof step);
    std::u16string text((size - sizeof step) / 2, u'\0');
    std::memcpy(text.data(), data + sizeof step, text.size() * 2);
    if (vridomat::ShiftWindowText(text, step) != reference::Shift(text, step)) {
        std::abort();
    }
    return 0;
}
