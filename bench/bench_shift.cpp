// SPDX-License-Identifier: GPL-3.0-or-later
#include "mixed_text.h"
#include "run_benchmarks.h"
#include "shift.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

namespace {

// Measures the throughput of the shift over one 64 MiB text, beside a plain copy, a copy into a
// new string and a table lookup byte by byte. The benchmarks share the text that Text() holds and
// only read it, writing their results elsewhere. main() has it built before the library runs them,
// and each reports bytes per second from its rounds times kSize.
constexpr std::size_t kSize = std::size_t{64} << 20;
constexpr int kStep = 7;

// Built on the first call and kept until the program ends; the reference spares callers a copy of
// the whole text.
const std::string& Text() {
    static const std::string text = MixedAnsiText(kSize);
    return text;
}

void BM_ShiftText(benchmark::State& state) {
    for (auto _ : state) {
        // The result is made and freed inside the round, so its allocation counts in the time.
        std::string shifted = vridomat::ShiftText(Text(), kStep);
        benchmark::DoNotOptimize(shifted.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

// The same loop into a buffer that already exists, as a streaming caller uses it.
void BM_ShiftBytesIntoBuffer(benchmark::State& state) {
    std::string out(kSize, '\0');
    for (auto _ : state) {
        vridomat::ShiftBytes(Text().data(), out.data(), kSize, kStep);
        benchmark::DoNotOptimize(out.data());
        // Makes the stores into out count as seen; the compiler could otherwise drop them, as
        // nothing reads the buffer.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_Memcpy(benchmark::State& state) {
    std::string out(kSize, '\0');
    for (auto _ : state) {
        std::memcpy(out.data(), Text().data(), kSize);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

// A copy into a new string: the same allocation that ShiftText makes for its result.
void BM_CopyIntoNewString(benchmark::State& state) {
    for (auto _ : state) {
        std::string copy(Text());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

void BM_LookupTable(benchmark::State& state) {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        // Bytes 0 to 32 stay, and the cast wraps the rest modulo 256: 33 becomes 40, 249 becomes
        // 0.
        table[b] = static_cast<unsigned char>(b <= 32 ? b : b + kStep);
    }
    std::string out(kSize, '\0');
    for (auto _ : state) {
        // Read as unsigned, since a plain char may be negative from 0x80 up and would index before
        // the table.
        const auto* in = reinterpret_cast<const unsigned char*>(Text().data());
        for (std::size_t i = 0; i < kSize; ++i) {
            out[i] = static_cast<char>(table[in[i]]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

} // namespace

BENCHMARK(BM_ShiftText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftBytesIntoBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyIntoNewString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupTable)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Build the text before timing starts, so that no benchmark pays for it.
    Text();
    return RunBenchmarks(argc, argv);
}
