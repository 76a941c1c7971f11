// The office list box with 10,000 items, a header before every tenth: scrolled from its first row to
// its last through its skinned bar, one arrow step at a time, and painted at every step, in its
// built-in look on the headless display.
#include "skin/controls/SkinScrollBar.h"
#include "skin/extra/SkinOfficeListBox.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kItems = 10000;
constexpr int kGroup = 10;

void BM_OfficeListBoxScroll10k(benchmark::State& State) {
    win::backend::HeadlessSession Session;
    TComponent Owner(nullptr);
    auto* Form = new TPanel(&Owner);
    Form->SetBounds(0, 0, 400, 600);
    Form->HandleNeeded();
    win::ShowWindow(Form->Handle(), win::SW_SHOW);
    auto* L = new TspSkinOfficeListBox(&Owner);
    L->SetParent(Form);
    L->SetBounds(10, 10, 300, 400);
    TspSkinOfficeItems* Items = L->Items();
    Items->BeginUpdate();
    for (int I = 0; I < kItems; ++I) {
        TspSkinOfficeItem* It = Items->Add();
        It->SetHeader(I % kGroup == 0);
        It->SetTitle(It->Header() ? "" : "Title " + std::to_string(I));
        It->SetCaption("item number " + std::to_string(I));
    }
    Items->EndUpdate();
    win::ProcessPendingMessages();
    TspSkinScrollBar* Bar = L->ScrollBar();
    if (!Bar) {
        State.SkipWithError("no scroll bar");
        return;
    }
    int Steps = 0;
    for (auto _ : State) {
        for (int P = 0; P <= Bar->Max() - Bar->PageSize(); P += Bar->SmallChange()) {
            Bar->SetPosition(P); // as the down arrow is held
            win::UpdateWindow(L->Handle());
            win::ProcessPendingMessages();
            ++Steps;
        }
        Bar->SetPosition(0);
    }
    State.counters["steps"] = benchmark::Counter(Steps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OfficeListBoxScroll10k)->Unit(benchmark::kMillisecond);

} // namespace
