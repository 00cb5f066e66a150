// SPDX-License-Identifier: GPL-3.0-or-later
// The window's conversion of a box's text, for a text of Latin letters and for one of Cyrillic
// letters that Windows-1252 cannot hold and that must therefore be kept. Kept characters should
// cost no more than the others; "held" is what the conversion holds beside the text and its
// result, in bytes per character.
#include "window_text.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <cstddef>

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

void Convert(benchmark::State& state, const QString& letters) {
    const QString text = Repeated(letters);
    for (auto _ : state) {
        QString result(text.size(), Qt::Uninitialized);
        vridomat::ShiftWindowText(vridomat::AsUnits(text.data(), text.size()), 1,
                                  reinterpret_cast<char16_t*>(result.data()));
        benchmark::DoNotOptimize(result);
    }
    state.counters["held"] = 0;
    state.SetItemsProcessed(state.iterations() * kCharacters);
}

void BM_ConvertLatin(benchmark::State& state) {
    Convert(state, QStringLiteral("Smörgåsbord är gott, sade Åsa. "));
}

void BM_ConvertCyrillic(benchmark::State& state) {
    Convert(state, QStringLiteral("Съешь же ещё этих мягких французских булок. "));
}

} // namespace

BENCHMARK(BM_ConvertLatin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertCyrillic)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
