// SPDX-License-Identifier: GPL-3.0-or-later
// The UTF-8 fast path built once per instruction set, and the choice among them.
#include "stream/Kernels.h"

// The fast path's helpers pass vectors by value, which GCC notes would call for another ABI in a
// function built for less than their width: they are all inlined, into functions built for it.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

#include "stream/Utf8Blocks.h"

#include <cstdlib>
#include <vector>

namespace vridomat::cli {

namespace {

// Leaves the output buffer untouched; the zero tells the caller that nothing in it counts as
// written.
std::size_t ShiftNothing(const char*, std::size_t, char*, std::int32_t) {
    return 0;
}

constexpr StreamKernels kScalar{"scalar", ShiftNothing};

// One set: the same source in blocks of `width` bytes, for the instruction set its attribute names
// (the build's own where it names none).
#define VRIDOMAT_KERNEL_SET(set, width, ...)                                                       \
    __VA_ARGS__ std::size_t Shift_##set(const char* bytes, std::size_t size, char* out,            \
                                        std::int32_t step) {                                       \
        return blocks::ShiftBlocks<width>(bytes, size, out, step);                                 \
    }                                                                                              \
    constexpr StreamKernels k_##set{#set, Shift_##set};

#if defined(__x86_64__) || defined(__i386__)
VRIDOMAT_KERNEL_SET(sse2, 16, [[gnu::target("sse2")]])
VRIDOMAT_KERNEL_SET(avx2, 32, [[gnu::target("avx2")]])
VRIDOMAT_KERNEL_SET(avx512, 64, [[gnu::target("avx512f,avx512bw")]])
#elif defined(__ARM_NEON)
VRIDOMAT_KERNEL_SET(neon, 16)
#else
// Elsewhere the compiler makes what it can of sixteen bytes at a time.
VRIDOMAT_KERNEL_SET(generic, 16)
#endif

#undef VRIDOMAT_KERNEL_SET

std::vector<const StreamKernels*> FindSetsHere() {
    std::vector<const StreamKernels*> sets{&kScalar};
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) {
        sets.push_back(&k_sse2);
    }
    if (__builtin_cpu_supports("avx2")) {
        sets.push_back(&k_avx2);
    }
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) {
        sets.push_back(&k_avx512);
    }
#elif defined(__ARM_NEON)
    sets.push_back(&k_neon);
#else
    sets.push_back(&k_generic);
#endif
    return sets;
}

} // namespace

std::span<const StreamKernels* const> KernelSetsHere() {
    static const std::vector<const StreamKernels*> sets = FindSetsHere();
    return sets;
}

const StreamKernels* KernelsNamed(std::string_view name) {
    for (const StreamKernels* set : KernelSetsHere()) {
        if (name == set->name) {
            return set;
        }
    }
    return nullptr;
}

const StreamKernels& ChosenKernels() {
    static const StreamKernels& chosen = []() -> const StreamKernels& {
        const char* const named = std::getenv("VRIDOMAT_KERNELS");
        const StreamKernels* set = named != nullptr ? KernelsNamed(named) : nullptr;
        return set != nullptr ? *set : *KernelSetsHere().back();
    }();
    return chosen;
}

} // namespace vridomat::cli
