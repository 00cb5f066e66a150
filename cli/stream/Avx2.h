// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the build holds the AVX2 paths, and how a function that uses AVX2 is marked.
#pragma once

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The AVX2 paths are built on x86 whatever the build's own target, and run where the processor
// has AVX2 (Kernels.h); each function that uses it is marked so.
#define VRIDOMAT_AVX2 1
#define VRIDOMAT_TARGET_AVX2 __attribute__((target("avx2")))
#endif
