// SPDX-License-Identifier: GPL-3.0-or-later
#include "TMemo.h"
#include "TSpinEdit.h"
#include "Unit1.h"
#include "mixed_text.h"
#include "run_benchmarks.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

// A conversion in the window: reading the input box, the conversion and writing the output box,
// beside Qt putting the same result into a text box alone. The widget should dominate, not our
// share.

namespace {

struct Setup {
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
    std::array<QString, 2> results; // the output box's text for steps 1 and 2
};

// A control of the window, found by its name in the design.
template <typename Widget> Widget* Find(const Setup& setup, const char* name) {
    return setup.form->findChild<Widget*>(name);
}

// The windows made so far, by text size; emptied before the application ends, which they need.
std::map<std::size_t, Setup>& Setups() {
    static std::map<std::size_t, Setup> setups;
    return setups;
}

Setup& FormWith(std::size_t size) {
    auto [it, fresh] = Setups().try_emplace(size);
    Setup& setup = it->second;
    if (fresh) {
        setup.form->show();
        Find<TMemo>(setup, "mmoOkrypt")->SetText(QString::fromStdU16String(MixedWindowText(size)));
        for (int step : {1, 2}) {
            Find<TSpinEdit>(setup, "SpinEdit1")->setValue(step);
            setup.form->cmdKonverteraClick(nullptr);
            setup.results[step - 1] = Find<TMemo>(setup, "mmoKrypt")->document()->toPlainText();
        }
    }
    return setup;
}

// Each round converts with the other step, so the output box really changes every time.
void BM_Konvertera(benchmark::State& state) {
    Setup& setup = FormWith(static_cast<std::size_t>(state.range(0)));
    int step = 1;
    for (auto _ : state) {
        step = 3 - step;
        Find<TSpinEdit>(setup, "SpinEdit1")->setValue(step);
        setup.form->cmdKonverteraClick(nullptr);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Klistra in of a text from the clipboard into the emptied window, for the Windows program's
// benchmark to stand beside (bench/windows.sh).
void BM_Klistrain(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    TForm1 form;
    form.show();
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(MixedWindowText(size)));
    for (auto _ : state) {
        form.cmdEraseClick(nullptr);
        form.cmdKlistrainClick(nullptr);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// One line of the mixed text: its words parted by spaces, or run together into one word without
// a place where a line may break (letters and digits only).
QString OneLine(std::size_t size, bool oneWord) {
    QString line = QString::fromStdU16String(MixedWindowText(size));
    for (QChar& c : line) {
        if (c == u'\r' || c == u'\n') {
            c = oneWord ? u'x' : u' ';
        } else if (oneWord && !c.isLetterOrNumber()) {
            c = u'x';
        }
    }
    return line;
}

// Klistra in and Konvertera of one long line until both boxes are drawn, as words and as one
// word side by side: word wrap must not make the one word much slower.
void BM_KlistrainKonverteraOneLine(benchmark::State& state) {
    const bool oneWord = state.range(1) != 0;
    TForm1 form;
    form.show();
    QGuiApplication::clipboard()->setText(
        OneLine(static_cast<std::size_t>(state.range(0)), oneWord));
    for (auto _ : state) {
        form.cmdEraseClick(nullptr);
        form.cmdKlistrainClick(nullptr);
        form.cmdKonverteraClick(nullptr);
        QApplication::processEvents();
    }
    state.SetLabel(oneWord ? "one word" : "words");
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_SetPlainTextAlone(benchmark::State& state) {
    const Setup& setup = FormWith(static_cast<std::size_t>(state.range(0)));
    QPlainTextEdit box;
    box.setGeometry(Find<TMemo>(setup, "mmoKrypt")->geometry());
    box.setFont(Find<TMemo>(setup, "mmoKrypt")->font());
    box.show();
    int which = 0;
    for (auto _ : state) {
        which = 1 - which;
        box.setPlainText(setup.results[which]);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_Konvertera)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Klistrain)->Arg(1'000'000)->Arg(10'000'000)->Arg(50'000'000)->Unit(benchmark::kSecond);
BENCHMARK(BM_Konvertera)->Arg(10'000'000)->Arg(50'000'000)->Unit(benchmark::kSecond);
BENCHMARK(BM_KlistrainKonverteraOneLine)
    ->ArgNames({"characters", "one_word"})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_SetPlainTextAlone)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int status = RunBenchmarks(argc, argv);
    Setups().clear();
    return status;
}
