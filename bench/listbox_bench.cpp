// A sorted list box of 100,000 strings: filling it in random order, and scrolling it from the first
// row to the last and back one page at a time with every page painted.
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/ListCtrls.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Drives a sorted list box in a shown panel on a headless session. The fill benchmark builds a new
// window for each iteration and adds the shuffled strings one by one; the scroll benchmark fills a
// single list before timing, then pages through it with scroll messages. Both take the same
// generated strings.
constexpr int kItems = 100000;

std::vector<std::string> Texts() {
    // The fixed seed repeats the same sequence on each run, so results can be compared.
    std::mt19937 Gen(12345);
    std::uniform_int_distribution<int> Letter('a', 'z');
    std::vector<std::string> Out;
    Out.reserve(kItems);
    for (int I = 0; I < kItems; ++I) {
        std::string S;
        // Subtracting 32 turns the first ASCII letter into a capital ('a' 97 becomes 'A' 65). The
        // index added below makes each string unique even if the letters repeat.
        for (int K = 0; K < 12; ++K)
            S.push_back(static_cast<char>(K == 0 ? Letter(Gen) - 32 : Letter(Gen)));
        Out.push_back(S + " " + std::to_string(I));
    }
    return Out;
}

struct Fixture {
    // Declared first, so the session exists before the controls are made and outlives Owner, which
    // is destroyed before it.
    win::backend::HeadlessSession Session;
    TComponent Owner{nullptr};
    TPanel* Form;
    TListBox* List;
    Fixture() {
        Form = new TPanel(&Owner);
        Form->SetBounds(0, 0, 400, 600);
        Form->HandleNeeded();
        win::ShowWindow(Form->Handle(), win::SW_SHOW);
        List = new TListBox(&Owner);
        List->SetBounds(10, 10, 300, 560);
        List->SetSorted(true);
        List->SetParent(Form);
        List->HandleNeeded();
        win::ProcessPendingMessages();
    }
};

void BM_FillSorted(benchmark::State& State) {
    auto Strings = Texts();
    for (auto _ : State) {
        // Made inside the loop so that each fill starts from an empty list; building and tearing
        // down the window is therefore timed as well.
        Fixture F;
        for (const auto& S : Strings)
            F.List->Items()->Add(S);
        benchmark::DoNotOptimize(F.List->Count());
    }
    State.SetItemsProcessed(State.iterations() * kItems);
}
BENCHMARK(BM_FillSorted)->Unit(benchmark::kMillisecond);

void BM_ScrollEndToEnd(benchmark::State& State) {
    Fixture F;
    for (const auto& S : Texts())
        F.List->Items()->Add(S);
    win::HWND H = F.List->Handle();
    std::int64_t Pages = 0;
    for (auto _ : State) {
        for (int Code : {win::SB_PAGEDOWN, win::SB_PAGEUP}) {
            int Last = -1;
            // Ends when a page message no longer moves the top row. If the top rows run 0, 40, 60,
            // 60, three messages are sent and counted, the last without movement. Paging up
            // afterwards leaves the list at the top for the next iteration.
            while (F.List->TopIndex() != Last) {
                Last = F.List->TopIndex();
                win::SendMessage(H, win::WM_VSCROLL, static_cast<win::WPARAM>(Code), 0);
                win::UpdateWindow(H);
                ++Pages;
            }
        }
    }
    State.counters["pages"] = benchmark::Counter(static_cast<double>(Pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScrollEndToEnd)->Unit(benchmark::kMillisecond);

} // namespace
