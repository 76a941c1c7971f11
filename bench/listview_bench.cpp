// The report list view with ten thousand rows of five columns: filling it inside BeginUpdate /
// EndUpdate, repainting a full window of it, and scrolling to a far row and repainting there.
#include "platform/gui/Forms.h"
#include "platform/gui/ListViews.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Times a report list view inside a real form on a headless session. Session builds the
// application, form and columns and shows the window; Fill then loads the rows. The fill benchmark
// repeats that load, while the other two fill once, let pending messages run and time only the
// painting or scrolling that follows.
constexpr int kRows = 10000;
constexpr int kColumns = 5;

class Session {
public:
    Session() {
        FApp = std::make_unique<TApplication>(nullptr);
        Form = new TForm(FApp.get());
        Form->SetBounds(0, 0, 800, 600);
        List = new TListView(Form);
        List->SetAlign(alClient);
        List->SetParent(Form);
        List->SetViewStyle(vsReport);
        List->SetMultiSelect(true);
        List->SetRowSelect(true);
        for (int I = 0; I < kColumns; ++I) {
            TListColumn* C = List->Columns()->Add();
            C->SetCaption("Column " + std::to_string(I));
            C->SetWidth(150);
        }
        Form->Show();
        win::ProcessPendingMessages();
    }
    void Fill() {
        TListItems* Items = List->Items();
        Items->BeginUpdate();
        // Clearing first makes a repeated Fill replace the rows; otherwise the second pass would
        // end with 20,000. From the second pass on, the time includes removing the old rows.
        Items->Clear();
        for (int I = 0; I < kRows; ++I) {
            TListItem* It = Items->Add();
            It->SetCaption("Title " + std::to_string(I));
            // Column 0 is the caption, so the subitems start at 1. Row 7 gets "Title 7" and then
            // "cell 7.1" to "cell 7.4".
            for (int C = 1; C < kColumns; ++C)
                It->SubItems()->Add("cell " + std::to_string(I) + "." + std::to_string(C));
        }
        Items->EndUpdate();
    }
    // Declared before FApp so that it is destroyed after the application and the form and list
    // that hang from it. Form and List are plain pointers into that ownership chain and are not
    // deleted here.
    win::backend::HeadlessSession Headless;
    std::unique_ptr<TApplication> FApp;
    TForm* Form = nullptr;
    TListView* List = nullptr;
};

void BM_FillTenThousandRowsOfFiveColumns(benchmark::State& state) {
    Session S;
    for (auto _ : state)
        S.Fill();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillTenThousandRowsOfFiveColumns)->Unit(benchmark::kMillisecond);

void BM_RepaintTheWindowOfATenThousandRowReport(benchmark::State& state) {
    Session S;
    S.Fill();
    // Handles what the fill left queued, so the first timed repaint does not pay for it.
    win::ProcessPendingMessages();
    for (auto _ : state)
        S.List->Repaint();
    // Counts the rows in view, not all 10,000, so the rate is for rows painted.
    state.SetItemsProcessed(state.iterations() * S.List->VisibleRowCount());
}
BENCHMARK(BM_RepaintTheWindowOfATenThousandRowReport)->Unit(benchmark::kMillisecond);

void BM_ScrollFarAndRepaint(benchmark::State& state) {
    Session S;
    S.Fill();
    win::ProcessPendingMessages();
    int Row = 0;
    for (auto _ : state) {
        // Goes to 4999, 9998, 4997, 9996 and so on: each target is about half the list away, so
        // the view has to move every time. As 4999 and 10,000 share no factor, each row comes up
        // once before any repeats.
        Row = (Row + 4999) % kRows;
        S.List->Items()->Item(Row)->MakeVisible(false);
        S.List->Update();
    }
}
BENCHMARK(BM_ScrollFarAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace
