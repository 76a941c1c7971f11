// The component library's lists on the headless display: filling a check list and a tabbed list with
// 10,000 items, painting one page of the check list, scrolling it from end to end, a typed search that
// ends at the last item, and filling the font list.
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "rz/controls/RzChkLst.h"
#include "rz/controls/RzFontCombo.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Times filling, painting, scrolling and searching the rz list controls in a shown panel on a
// headless session. Fixture supplies the window, and its templates make a list of any type, empty
// or already filled. The check list and tabbed list fills build a new fixture per iteration; the
// other benchmarks keep one fixture and prepare it before timing.
constexpr int kItems = 10000;

std::vector<std::string> Texts() {
    std::vector<std::string> Out;
    Out.reserve(kItems);
    // Starting at 100000 keeps each number at six digits, so the part before the tab is always 11
    // characters, from "Item 100000" to "Item 109999". The search benchmark relies on that length.
    for (int I = 0; I < kItems; ++I)
        Out.push_back("Item " + std::to_string(100000 + I) + "\tcolumn");
    return Out;
}

struct Fixture {
    // Has to come before Owner: members are destroyed in reverse, so the controls go while the
    // session is still there.
    win::backend::HeadlessSession Session;
    TComponent Owner{nullptr};
    TPanel* Form;
    Fixture() {
        Form = new TPanel(&Owner);
        Form->SetBounds(0, 0, 400, 600);
        Form->HandleNeeded();
        win::ShowWindow(Form->Handle(), win::SW_SHOW);
    }
    template <class T> T* Make() {
        auto* L = new T(&Owner);
        L->SetBounds(10, 10, 300, 560);
        L->SetParent(Form);
        L->HandleNeeded();
        win::ProcessPendingMessages();
        return L;
    }
    template <class T> T* Filled() {
        T* L = Make<T>();
        // Batches the additions, since this fill is only preparation. Fill() below adds without a
        // batch, so there the cost of each single addition is measured.
        L->GetItems()->BeginUpdate();
        for (const auto& S : Texts())
            L->GetItems()->Add(S);
        L->GetItems()->EndUpdate();
        win::ProcessPendingMessages();
        return L;
    }
};

template <class T> void Fill(benchmark::State& State) {
    const auto Strings = Texts();
    for (auto _ : State) {
        // A new window and list each time, so items do not pile up; their set-up and teardown are
        // in the measured time.
        Fixture F;
        T* L = F.Make<T>();
        for (const auto& S : Strings)
            L->GetItems()->Add(S);
        benchmark::DoNotOptimize(L->GetItems()->Count());
    }
    State.SetItemsProcessed(State.iterations() * kItems);
}

void BM_CheckListFill(benchmark::State& State) {
    Fill<TRzCheckList>(State);
}
BENCHMARK(BM_CheckListFill)->Unit(benchmark::kMillisecond);

void BM_TabbedListFill(benchmark::State& State) {
    Fill<TRzTabbedListBox>(State);
}
BENCHMARK(BM_TabbedListFill)->Unit(benchmark::kMillisecond);

void BM_CheckListPage(benchmark::State& State) {
    Fixture F;
    auto* L = F.Filled<TRzCheckList>();
    // Gives the page a mix of states: items 0, 6, 12 are grayed, 3, 9, 15 are checked, and those
    // between keep their initial state.
    for (int I = 0; I < kItems; I += 3)
        L->SetItemState(I, I % 2 ? cbChecked : cbGrayed);
    for (auto _ : State) {
        L->Invalidate();
        win::UpdateWindow(L->Handle());
    }
}
BENCHMARK(BM_CheckListPage)->Unit(benchmark::kMillisecond);

void BM_CheckListScrollEndToEnd(benchmark::State& State) {
    Fixture F;
    auto* L = F.Filled<TRzCheckList>();
    win::HWND H = L->Handle();
    std::int64_t Pages = 0;
    for (auto _ : State) {
        for (int Code : {win::SB_PAGEDOWN, win::SB_PAGEUP}) {
            int Last = -1;
            // The -1 lets the loop start from any top row. It stops after a message that leaves
            // the top row unchanged, and that message is counted as a page too.
            while (L->TopIndex() != Last) {
                Last = L->TopIndex();
                win::SendMessage(H, win::WM_VSCROLL, static_cast<win::WPARAM>(Code), 0);
                win::UpdateWindow(H);
                ++Pages;
            }
        }
    }
    State.counters["pages"] = benchmark::Counter(static_cast<double>(Pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckListScrollEndToEnd)->Unit(benchmark::kMillisecond);

void BM_ListBoxSearchLast(benchmark::State& State) {
    Fixture F;
    auto* L = F.Filled<TRzListBox>();
    const std::string Last = L->GetItems()->Get(kItems - 1);
    for (auto _ : State) {
        // Clears the text typed in the previous iteration, which the new characters could
        // otherwise extend, and goes back to the first item so each search starts alike.
        L->ClearSearchString();
        L->SetItemIndex(0);
        // Types "Item 109999", one message per character. The prefix narrows late: "Item 10" fits
        // every item, "Item 109" first fits index 9000, "Item 1099" index 9900, and only the full
        // text singles out 9999.
        for (char C : Last.substr(0, 11))
            win::SendMessage(L->Handle(), win::WM_CHAR, static_cast<unsigned char>(C), 0);
        benchmark::DoNotOptimize(L->ItemIndex());
    }
}
BENCHMARK(BM_ListBoxSearchLast)->Unit(benchmark::kMillisecond);

void BM_FontListFill(benchmark::State& State) {
    Fixture F;
    for (auto _ : State) {
        auto* L = F.Make<TRzFontListBox>();
        benchmark::DoNotOptimize(L->GetItems()->Count());
        // Without this each iteration would leave one more list on the shared form. Making and
        // deleting the list are both timed.
        delete L;
    }
}
BENCHMARK(BM_FontListFill)->Unit(benchmark::kMillisecond);

} // namespace
