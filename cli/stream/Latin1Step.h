// SPDX-License-Identifier: GPL-3.0-or-later
// What the SSE2 and AVX2 shifts of ASCII and Latin-1 letters need of a step, worked out once for
// both, in plain bytes that each spreads over its own registers.
#pragma once

#include <cstdint>
#include <optional>

namespace vridomat::cli {

// A Latin-1 letter stays one while it is from U+00A0 to U+00FF before and after the step: its
// continuation byte is at least `lowestAfterC2` after C2 and at most `highestAfterC3` after C3.
// The step moves a letter's continuation byte by itself; where that carries it out of 80 to BF,
// its lead byte moves on by the step's sign and the continuation byte back by 40.
struct Latin1Step {
    int step;      // the step modulo 256, from -128 to 127
    int sign;      // 1, -1 or 0
    int carryBack; // the step's sign times -40
    int lowestAfterC2;
    int highestAfterC3;
};

// Nothing for a step beyond 31 either way: it may carry a letter's continuation byte past its
// lead's other value, and those steps are left to the caller.
inline std::optional<Latin1Step> Latin1StepOf(std::int32_t step) {
    const int move = static_cast<std::int8_t>(static_cast<std::uint8_t>(step & 0xFF));
    if (move > 31 || move < -31) {
        return std::nullopt;
    }
    const int sign = (move > 0) - (move < 0);
    return Latin1Step{.step = move,
                      .sign = sign,
                      .carryBack = -0x40 * sign,
                      .lowestAfterC2 = 0xA0 + (move < 0 ? -move : 0),
                      .highestAfterC3 = 0xBF - (move > 0 ? move : 0)};
}

// C2 or C3, the lead bytes of U+0080 to U+00FF.
inline bool IsLatin1Lead(char byte) {
    return (static_cast<unsigned char>(byte) & 0xFE) == 0xC2;
}

} // namespace vridomat::cli
