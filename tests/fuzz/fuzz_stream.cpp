// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream_shift.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Whatever the pieces a pipe delivers a text in, the output and the place of an error are those
// of the text in one piece, and those of the plain character-by-character shift.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const auto step = static_cast<std::int8_t>(data[0]);
    const std::size_t cutCount = data[1] % 8;
    if (size < 2 + cutCount) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 2 + cutCount, size - 2 - cutCount);
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < cutCount; ++i) {
        const std::size_t cut = text.empty() ? 0 : data[2 + i] % (text.size() + 1);
        cuts.push_back(std::max(cut, cuts.empty() ? 0 : cuts.back()));
    }
    const ShiftOutcome whole = ShiftInPieces(text, {}, step);
    if (ShiftInPieces(text, cuts, step) != whole ||
        ShiftCharacterByCharacter(text, step) != whole ||
        CheckInPieces(text, cuts) != whole.error) {
        std::abort();
    }
    return 0;
}
