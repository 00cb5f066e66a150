// SPDX-License-Identifier: GPL-3.0-or-later
// The stream's fast paths, one set per instruction set, and the set this run uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vridomat::cli {

// The fast paths of one instruction set. Each takes what it can from the start of its bytes
// and says how many it took; the caller goes on from there with its scalar reading, which is
// right for every byte, so a path that takes nothing is slow but never wrong. Where an
// instruction set has no path for a job, its entry takes nothing.
struct StreamKernels {
    const char* name;
    // Sixteen bytes at a time: ASCII and two-byte characters checked; ASCII and Latin-1
    // letters shifted while they stay as long in UTF-8 (Latin1Blocks.h).
    std::size_t (*checkTwoByteBlocks)(const char* bytes, std::size_t size);
    std::size_t (*shiftLatin1Blocks)(const char* bytes, std::size_t size, char* out,
                                     std::int32_t step);
    // One block of kUtf8Block bytes in any script: checked, or shifted while its characters are
    // outside the code page (Utf8Blocks.h).
    std::size_t (*checkUtf8Block)(const char* bytes);
    std::size_t (*shiftForeignBlock)(const char* bytes, char* out, std::int32_t step);
    // Whole stretches: checked at once, or shifted while outside the code page (Utf8Avx2.h).
    std::size_t (*validUtf8Length)(const char* bytes, std::size_t size);
    std::size_t (*shiftValidForeign)(const char* bytes, std::size_t size, char* out,
                                     std::int32_t step);
    // Raw bytes shifted in place by the byte rule, all of them.
    void (*shiftRaw)(char* bytes, std::size_t size, std::int32_t step);
};

// Plain C++ only: the set of a processor without vector units.
const StreamKernels& ScalarKernels();
// The sets of the x86 vector units, or null where the build or the processor lacks them.
const StreamKernels* Sse2Kernels();
const StreamKernels* Avx2Kernels();
// The set of that name ("scalar", "sse2", "avx2"), or null where it cannot run here.
const StreamKernels* KernelsNamed(std::string_view name);

// The set this run uses, chosen once, the first time it is asked for: the fastest this
// processor runs, or the one named by the environment variable VRIDOMAT_KERNELS where it runs
// here, so that the paths of an older processor can be run on a newer one.
const StreamKernels& ChosenKernels();

} // namespace vridomat::cli
