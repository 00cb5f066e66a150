// SPDX-License-Identifier: GPL-3.0-or-later
// The choice of the AVX2 paths, made when the program starts.
#include "Avx2.h"

#include <atomic>

namespace vridomat::cli {

namespace {

bool ProcessorHasAvx2() {
#if defined(VRIDOMAT_AVX2)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

std::atomic<bool>& Avx2Chosen() {
    static std::atomic<bool> chosen{ProcessorHasAvx2()};
    return chosen;
}

} // namespace

bool Avx2InUse() {
    return Avx2Chosen().load(std::memory_order_relaxed);
}

void UseAvx2(bool use) {
    Avx2Chosen().store(use && ProcessorHasAvx2(), std::memory_order_relaxed);
}

} // namespace vridomat::cli
