// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of the stream's fast paths, and the one this run uses.
#include "stream/Kernels.h"

#include "shift.h"
#include "stream/Avx2.h"
#include "stream/Latin1Avx2.h"
#include "stream/Latin1Blocks.h"
#include "stream/RawBytes.h"
#include "stream/Utf8Avx2.h"
#include "stream/Utf8Blocks.h"

#include <cstdlib>

namespace vridomat::cli {

namespace {

std::size_t TakeNothing(const char*, std::size_t) {
    return 0;
}

std::size_t TakeNothingOfBlock(const char*) {
    return 0;
}

// Leaves the output buffer untouched; the zero tells the caller that nothing in it counts as
// written.
std::size_t ShiftNothing(const char*, std::size_t, char*, std::int32_t) {
    return 0;
}

std::size_t ShiftNothingOfBlock(const char*, char*, std::int32_t) {
    return 0;
}

// The core's loop, which the compiler vectorises as far as the build's target allows.
void ShiftRawInPlace(char* bytes, std::size_t size, std::int32_t step) {
    ShiftBytes(bytes, bytes, size, step);
}

// Designated initialisers must follow the order of the fields in StreamKernels. Give a new field
// an entry here, as one left out would be a null pointer.
constexpr StreamKernels kScalar{.name = "scalar",
                                .checkTwoByteBlocks = TakeNothing,
                                .shiftLatin1Blocks = ShiftNothing,
                                .checkUtf8Block = TakeNothingOfBlock,
                                .shiftForeignBlock = ShiftNothingOfBlock,
                                .validUtf8Length = TakeNothing,
                                .shiftValidForeign = ShiftNothing,
                                .shiftRaw = ShiftRawInPlace};

#if defined(__SSE2__)
constexpr StreamKernels kSse2{.name = "sse2",
                              .checkTwoByteBlocks = sse2::CheckTwoByteBlocks,
                              .shiftLatin1Blocks = sse2::ShiftLatin1Blocks,
                              .checkUtf8Block = sse2::CheckUtf8Block,
                              .shiftForeignBlock = sse2::ShiftForeignBlock,
                              .validUtf8Length = TakeNothing,
                              .shiftValidForeign = ShiftNothing,
                              .shiftRaw = ShiftRawInPlace};
#endif

#if defined(VRIDOMAT_AVX2)
// AVX2 adds its paths for whole stretches, Latin-1 text and raw bytes to the blocks of thirty-two
// bytes of SSE2 for other scripts, on which they were measured (none in a 32-bit build for
// processors without it).
constexpr StreamKernels WithAvx2(StreamKernels kernels) {
    // Works on a copy, so the base table keeps its own entries. The three not assigned here,
    // checkTwoByteBlocks, checkUtf8Block and shiftForeignBlock, stay those of the base.
    kernels.name = "avx2";
    kernels.validUtf8Length = avx2::ValidUtf8Length;
    kernels.shiftValidForeign = avx2::ShiftValidForeign;
    kernels.shiftLatin1Blocks = avx2::ShiftLatin1Blocks;
    kernels.shiftRaw = avx2::ShiftRawBytes;
    return kernels;
}

#if defined(__SSE2__)
constexpr StreamKernels kAvx2 = WithAvx2(kSse2);
#else
constexpr StreamKernels kAvx2 = WithAvx2(kScalar);
#endif
#endif

const StreamKernels* Fastest() {
    if (const StreamKernels* avx2 = Avx2Kernels()) {
        return avx2;
    }
    if (const StreamKernels* sse2 = Sse2Kernels()) {
        return sse2;
    }
    return &ScalarKernels();
}

} // namespace

const StreamKernels& ScalarKernels() {
    return kScalar;
}

const StreamKernels* Sse2Kernels() {
#if defined(__SSE2__)
    // No processor test is needed: where __SSE2__ is defined, the compiler may already use SSE2
    // anywhere in the program.
    return &kSse2;
#else
    return nullptr;
#endif
}

const StreamKernels* Avx2Kernels() {
#if defined(VRIDOMAT_AVX2)
    // Asked at run time because the AVX2 functions are built whatever the target, and would stop
    // on an illegal instruction on a processor without them.
    static const bool processorHasAvx2 = __builtin_cpu_supports("avx2");
    return processorHasAvx2 ? &kAvx2 : nullptr;
#else
    return nullptr;
#endif
}

// Names match exactly, so "AVX2" gives null, just as an unknown name or a set that cannot run
// does.
const StreamKernels* KernelsNamed(std::string_view name) {
    if (name == "scalar") {
        return &ScalarKernels();
    }
    if (name == "sse2") {
        return Sse2Kernels();
    }
    if (name == "avx2") {
        return Avx2Kernels();
    }
    return nullptr;
}

const StreamKernels& ChosenKernels() {
    // The return type is spelled out because the lambda would otherwise return a copy of the
    // table. The static is set once, so later changes to the environment have no effect.
    static const StreamKernels& chosen = [&]() -> const StreamKernels& {
        const char* const named = std::getenv("VRIDOMAT_KERNELS");
        // getenv gives null for an unset variable, which must not be turned into a string_view.
        const StreamKernels* set = named != nullptr ? KernelsNamed(named) : nullptr;
        // With "avx2" named on a processor that has only SSE2, set is null and Fastest returns the
        // SSE2 table.
        return set != nullptr ? *set : *Fastest();
    }();
    return chosen;
}

} // namespace vridomat::cli
