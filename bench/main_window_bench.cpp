// The main window's repaint at 1280 x 1024 on the headless display through the real start-up: after
// its size changed to that (from a smaller one, as a maximize does), against a repaint of the whole
// window at that size without a change. "vs_same_size" is the first's median over the second's.
#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "tests/support/app/AppHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using testing_support::AppHarness;

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
// The size the window comes from: its default one, roughly.
constexpr int kSmallWidth = 800, kSmallHeight = 600;

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0 : Values[Values.size() / 2];
}

// The window's size set, then everything painted and presented; in milliseconds.
double SizeAndPaint(AppHarness& H, TCustomForm* F, int Width, int Height) {
    const auto Start = std::chrono::steady_clock::now();
    F->SetBounds(0, 0, Width, Height);
    H.Pump();
    win::FlushDisplay();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

double RepaintWhole(AppHarness& H, TCustomForm* F) {
    const auto Start = std::chrono::steady_clock::now();
    win::RedrawWindow(F->Handle(), nullptr, nullptr,
                      win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME | win::RDW_ALLCHILDREN);
    H.Pump();
    win::FlushDisplay();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

void BM_MainWindowRepaintAfterASizeChange(benchmark::State& State) {
    AppHarness H;
    H.Run([&] {
        TCustomForm* F = H.FindForm("MainForm");
        if (!F) return;
        std::vector<double> Changed, Same;
        for (auto _ : State) {
            SizeAndPaint(H, F, kSmallWidth, kSmallHeight);
            Changed.push_back(SizeAndPaint(H, F, kWidth, kHeight));
            Same.push_back(RepaintWhole(H, F));
            State.SetIterationTime(Changed.back() / 1000);
        }
        State.counters["changed_ms"] = Median(Changed);
        State.counters["same_size_ms"] = Median(Same);
        State.counters["vs_same_size"] = Median(Changed) / std::max(Median(Same), 1e-3);
    });
}
BENCHMARK(BM_MainWindowRepaintAfterASizeChange)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

} // namespace
