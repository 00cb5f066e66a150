// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnsiText.h"
#include "shift.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <cstddef>

// The window's bridge from a box's text to Windows-1252 bytes and back, with the shift between,
// for a text of Latin letters and for one of Cyrillic letters that the code page cannot hold and
// that must therefore be kept. Kept characters should cost little more than the others: "held"
// is what the bridge holds beside the text it shares, in bytes per character.

namespace {

constexpr qsizetype kCharacters = 10'000'000;

QString Repeated(const QString& letters) {
    QString text;
    text.reserve(kCharacters);
    while (text.size() < kCharacters) {
        text.append(letters);
    }
    text.truncate(kCharacters);
    return text;
}

void Bridge(benchmark::State& state, const QString& letters) {
    const QString text = Repeated(letters);
    std::size_t held = 0;
    for (auto _ : state) {
        AnsiText ansi = AnsiText::FromText(text);
        vridomat::ShiftBytes(ansi.bytes.data(), ansi.bytes.data(), ansi.bytes.size(), 1);
        held = ansi.bytes.capacity();
        benchmark::DoNotOptimize(ansi.ToText());
    }
    state.counters["held"] = static_cast<double>(held) / kCharacters;
    state.SetItemsProcessed(state.iterations() * kCharacters);
}

void BM_BridgeLatin(benchmark::State& state) {
    Bridge(state, QStringLiteral("Smörgåsbord är gott, sade Åsa. "));
}

void BM_BridgeCyrillic(benchmark::State& state) {
    Bridge(state, QStringLiteral("Съешь же ещё этих мягких французских булок. "));
}

} // namespace

BENCHMARK(BM_BridgeLatin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgeCyrillic)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
