// SPDX-License-Identifier: GPL-3.0-or-later
#include "stream_shift.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// With the fast path of every instruction set this processor has, and whatever the pieces a pipe
// delivers a text in: the output is the rule's shift of the text up to its first fault (nothing
// of a text that starts as UTF-16), and an error comes exactly when there is a fault.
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
    const std::optional<std::size_t> fault = FirstFault(text);
    const bool wide = StartsWide(text);
    const std::string expected =
        wide ? std::string()
             : RuleShift(std::string_view(text).substr(0, fault.value_or(text.size())), step);
    for (const vridomat::cli::StreamKernels* kernels : vridomat::cli::KernelSetsHere()) {
        const ShiftOutcome outcome = ShiftInPieces(text, cuts, step, *kernels);
        if (outcome.output != expected || outcome.error.empty() != (!fault && !wide) ||
            ShiftInPieces(text, {}, step, *kernels) != outcome) {
            std::abort();
        }
    }
    return 0;
}
