// The component library's painting: gradients over a full-HD rectangle in each direction, and a resize
// with repaint of the demo's main-window form (splitter, panels, group boxes, labels) at full HD.
#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "rz/base/RzGraphics.h"
#include "rz/demo/RzDemoForm.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFullWidth = 1920;
constexpr int kFullHeight = 1080;

void BM_PaintGradient(benchmark::State& State) {
    const auto Direction = static_cast<TGradientDirection>(State.range(0));
    TBitmap Target;
    Target.SetPixelFormat(pf24bit);
    Target.SetSize(kFullWidth, kFullHeight);
    for (auto _ : State) {
        PaintGradient(Target.Canvas(), Rect(0, 0, kFullWidth, kFullHeight), Direction, clNavy, clSkyBlue, 1);
        benchmark::ClobberMemory();
    }
    State.SetItemsProcessed(State.iterations() * kFullWidth * kFullHeight);
}
BENCHMARK(BM_PaintGradient)->DenseRange(gdDiagonalUp, gdBigSquareBox)->Unit(benchmark::kMillisecond);

// Each step resizes the form between full HD and 10 pixels less each way, and repaints it.
void BM_MainFormResize(benchmark::State& State) {
    win::backend::HeadlessSession Session;
    auto App = std::make_unique<TApplication>(nullptr);
    App->Initialize();
    TRzDemo Demo = BuildRzDemoForm(App.get());
    // The headless monitor is smaller than full HD: let the form grow past it.
    auto Inherited = Demo.Form->WindowProc;
    Demo.Form->WindowProc = [Inherited](TMessage& M) {
        Inherited(M);
        if (M.Msg == win::WM_GETMINMAXINFO)
            reinterpret_cast<win::MINMAXINFO*>(M.LParam)->ptMaxTrackSize =
                win::POINT{2 * kFullWidth, 2 * kFullHeight};
    };
    Demo.Form->Show();
    win::ProcessPendingMessages();
    bool Full = false;
    for (auto _ : State) {
        Full = !Full;
        Demo.Form->SetClientWidth(Full ? kFullWidth : kFullWidth - 10);
        Demo.Form->SetClientHeight(Full ? kFullHeight : kFullHeight - 10);
        win::ProcessPendingMessages();
    }
    State.counters["splitter_width"] = Demo.Splitter->Width();
    App.reset();
}
BENCHMARK(BM_MainFormResize)->Unit(benchmark::kMillisecond);

} // namespace
