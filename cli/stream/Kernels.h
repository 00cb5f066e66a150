// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-8 fast path built for each instruction set, and the one this run uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vridomat::cli {

// The fast path (stream/Utf8Blocks.h) as one instruction set runs it. Each takes what it can
// from the start of its bytes and says how many it took; the caller reads on from there, one
// character at a time, which is right for every byte, so a path that takes nothing is slow but
// never wrong. Each needs the three bytes before `bytes` readable, ending whole characters.
struct StreamKernels {
    const char* name;
    // Shifts whole characters into `out` while they keep their length (as many bytes written).
    std::size_t (*shiftUtf8)(const char* bytes, std::size_t size, char* out, std::int32_t step);
};

// Every set this build holds whose instruction set this processor has, the plain one first
// ("scalar", which takes nothing), the fastest last.
std::span<const StreamKernels* const> KernelSetsHere();
// The set of that name among those, or null.
const StreamKernels* KernelsNamed(std::string_view name);

// The set this run uses, chosen once, the first time it is asked for: the fastest, or the one
// named by the environment variable VRIDOMAT_KERNELS where it runs here, so that the paths of
// an older processor can be run on a newer one.
const StreamKernels& ChosenKernels();

} // namespace vridomat::cli
