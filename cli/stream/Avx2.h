// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the AVX2 paths run: chosen once, from what the processor has.
#pragma once

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The AVX2 paths are built on x86 whatever the build's own target, and run where the processor
// has AVX2; each function that uses it is marked so.
#define VRIDOMAT_AVX2 1
#define VRIDOMAT_TARGET_AVX2 __attribute__((target("avx2")))
#endif

namespace vridomat::cli {

// Whether the AVX2 paths are in use: the processor has AVX2, and they have not been turned off.
bool Avx2InUse();
// Turns the AVX2 paths off or back on (where the processor has AVX2), so that the tests can hold
// the paths of older processors to the same rule.
void UseAvx2(bool use);

} // namespace vridomat::cli
