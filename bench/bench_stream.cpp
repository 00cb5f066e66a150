// SPDX-License-Identifier: GPL-3.0-or-later
#include "shift.h"
#include "stream/Characters.h"
#include "stream/StreamShifter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

// vridomat-cli's work on 32 MiB held in memory, in the chunks it reads, with no file between:
// the UTF-8 shift, which checks as it goes and is all a file costs in one pass; the check alone,
// which a file too large to hold back from a pipe gets first; and the raw shift they are
// measured against; both shifts also as the reading thread does them, on each chunk just
// copied into its buffer. Swedish text has a letter beyond ASCII every few words; the Polish text
// has more, and letters past U+00FF, which take the slower way.

namespace {

constexpr std::size_t kSize = std::size_t{32} << 20;

const char* const kSwedish =
    "Det var en gång en liten flicka som bodde i ett rött hus vid sjön. Varje morgon gick hon "
    "ner till bryggan och tittade på fåglarna som simmade förbi, medan solen steg över åsen.\n";
const char* const kPolish =
    "Zażółć gęślą jaźń. Pchnąć w tę łódź jeża lub ośm skrzyń fig, a potem wrócić do domu.\n";

std::vector<char> Repeated(const char* paragraph) {
    std::string text;
    while (text.size() < kSize) {
        text += paragraph;
    }
    text.resize(kSize);
    // Whole characters only, so that the text ends where a character does.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
        text.pop_back();
    }
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) {
        text.pop_back();
    }
    return {text.begin(), text.end()};
}

void InChunks(benchmark::State& state, std::vector<char>& text, auto&& onChunk) {
    for (auto _ : state) {
        for (std::size_t at = 0; at < text.size(); at += vridomat::cli::kChunkSize) {
            const std::size_t size = std::min(vridomat::cli::kChunkSize, text.size() - at);
            onChunk(std::span<char>(text.data() + at, size));
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Shift(benchmark::State& state, const char* paragraph) {
    std::vector<char> text = Repeated(paragraph);
    vridomat::cli::StreamShifter shifter(3, "bench");
    InChunks(state, text,
             [&](std::span<char> chunk) { benchmark::DoNotOptimize(shifter.Shift(chunk).data()); });
}

void ShiftRaw(benchmark::State& state, const char* paragraph) {
    std::vector<char> text = Repeated(paragraph);
    InChunks(state, text, [&](std::span<char> chunk) {
        vridomat::ShiftBytes(chunk.data(), chunk.data(), chunk.size(), 3);
        benchmark::DoNotOptimize(chunk.data());
    });
}

// As the program meets the chunks of a file: each copied out of the text into a buffer of its
// own, as a read copies it out of the page cache, and shifted while it is still in the cache.
void CopyThenShift(benchmark::State& state, const char* paragraph) {
    std::vector<char> text = Repeated(paragraph);
    std::vector<char> buffer(vridomat::cli::kChunkSize);
    vridomat::cli::StreamShifter shifter(3, "bench");
    InChunks(state, text, [&](std::span<char> chunk) {
        std::memcpy(buffer.data(), chunk.data(), chunk.size());
        benchmark::DoNotOptimize(shifter.Shift({buffer.data(), chunk.size()}).data());
    });
}

void CopyThenShiftRaw(benchmark::State& state, const char* paragraph) {
    std::vector<char> text = Repeated(paragraph);
    std::vector<char> buffer(vridomat::cli::kChunkSize);
    InChunks(state, text, [&](std::span<char> chunk) {
        std::memcpy(buffer.data(), chunk.data(), chunk.size());
        vridomat::ShiftBytes(buffer.data(), buffer.data(), chunk.size(), 3);
        benchmark::DoNotOptimize(buffer.data());
    });
}

} // namespace

BENCHMARK_CAPTURE(ShiftRaw, raw_swedish, kSwedish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shift, utf8_swedish, kSwedish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyThenShiftRaw, copied_raw_swedish, kSwedish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyThenShift, copied_utf8_swedish, kSwedish)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shift, utf8_polish, kPolish)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
