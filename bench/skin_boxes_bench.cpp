// The skinned list box and combo box with 10,000 items: scrolling the list box from its first row to
// its last through its skinned bar, painted at every step, and opening and painting a combo box's
// drop-down list; the check list box with 10,000 items and the memo with 70,000 lines scrolled end to
// end through their bars the same way. All run in their built-in look on the headless display.
#include "skin/boxes/SkinCheckListBox.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/boxes/SkinMemo.h"
#include "skin/controls/SkinScrollBar.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kItems = 10000;

struct Fixture {
    win::backend::HeadlessSession Session;
    TComponent Owner{nullptr};
    TPanel* Form;
    Fixture() {
        Form = new TPanel(&Owner);
        Form->SetBounds(0, 0, 400, 600);
        Form->HandleNeeded();
        win::ShowWindow(Form->Handle(), win::SW_SHOW);
        win::ProcessPendingMessages();
    }
    template <class T> T* Place(TRect R) {
        auto* C = new T(&Owner);
        C->SkinDataName = "";
        C->SetParent(Form);
        C->SetBoundsRect(R);
        C->Items()->BeginUpdate();
        for (int I = 0; I < kItems; ++I)
            C->Items()->Add("item number " + std::to_string(I));
        C->Items()->EndUpdate();
        win::ProcessPendingMessages();
        return C;
    }
};

// Drags the list's bar from the first row to the last, one row a step, painting the list each time.
template <class TList> void ScrollListEndToEnd(benchmark::State& State) {
    Fixture F;
    auto* L = F.Place<TList>(TRect{10, 10, 310, 410});
    L->UpDateScrollBar();
    TspSkinScrollBar* Bar = L->VScrollBar();
    int Steps = 0;
    for (auto _ : State) {
        for (int P = 0; P <= Bar->Max(); P += 1) {
            Bar->SetPosition(P); // as the thumb is dragged
            win::UpdateWindow(L->ListBox()->Handle());
            win::ProcessPendingMessages();
            ++Steps;
            if (L->TopIndex() >= kItems - Bar->PageSize()) break;
        }
        Bar->SetPosition(0);
    }
    State.SetItemsProcessed(Steps);
}

void BM_SkinnedListBoxScroll10k(benchmark::State& State) {
    ScrollListEndToEnd<TspSkinListBox>(State);
}
BENCHMARK(BM_SkinnedListBoxScroll10k)->Unit(benchmark::kMillisecond);

void BM_SkinnedCheckListBoxScroll10k(benchmark::State& State) {
    ScrollListEndToEnd<TspSkinCheckListBox>(State);
}
BENCHMARK(BM_SkinnedCheckListBoxScroll10k)->Unit(benchmark::kMillisecond);

// A memo of 70,000 lines with an attached vertical bar, dragged from the first line to the last one
// line a step, the memo painted at every step.
void BM_SkinnedMemoScroll70k(benchmark::State& State) {
    constexpr int kLines = 70000;
    Fixture F;
    auto* M = new TspSkinMemo(&F.Owner);
    M->SkinDataName = "";
    M->SetParent(F.Form);
    M->SetBoundsRect(TRect{10, 10, 294, 410});
    auto* Bar = new TspSkinScrollBar(&F.Owner);
    Bar->SkinDataName = "";
    Bar->SetKind(sbVertical);
    Bar->SetParent(F.Form);
    Bar->SetBoundsRect(TRect{294, 10, 310, 410});
    M->SetVScrollBar(Bar);
    std::string Text;
    Text.reserve(kLines * 20);
    for (int I = 0; I < kLines; ++I)
        Text += "line number " + std::to_string(I) + "\r\n";
    M->SetText(Text);
    win::ProcessPendingMessages();
    int Steps = 0;
    for (auto _ : State) {
        const int Last = Bar->Max() - Bar->PageSize() + 1;
        for (int P = 0; P <= Last; ++P) {
            Bar->SetPosition(P); // as the thumb is dragged
            win::UpdateWindow(M->Handle());
            win::ProcessPendingMessages();
            ++Steps;
        }
        if (M->Perform(win::EM_GETFIRSTVISIBLELINE, 0, 0) != Last)
            State.SkipWithError("the last line was not reached");
        Bar->SetPosition(0);
    }
    State.SetItemsProcessed(Steps);
}
BENCHMARK(BM_SkinnedMemoScroll70k)->Unit(benchmark::kMillisecond);

void BM_SkinnedComboDropDown10k(benchmark::State& State) {
    Fixture F;
    auto* C = F.Place<TspSkinComboBox>(TRect{10, 10, 210, 30});
    C->SetItemIndex(kItems / 2);
    for (auto _ : State) {
        C->DropDown();
        win::UpdateWindow(C->ListBox()->ListBox()->Handle());
        win::ProcessPendingMessages();
        C->CloseUp(false);
    }
}
BENCHMARK(BM_SkinnedComboDropDown10k)->Unit(benchmark::kMicrosecond);

} // namespace
