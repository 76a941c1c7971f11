// The skinned string grid with 100,000 rows of 5 columns in its built-in look on the headless display:
// filling it, repainting an 800 x 600 window of it, one page step through its skinned bar with the
// repaint, and paging from the top to the bottom.
#include "skin/controls/SkinScrollBar.h"
#include "skin/extra/SkinStringGrid.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Four benchmarks of one large grid, each on a Fixture of its own: a shown panel with the grid and
// a vertical bar beside it. Repaint sends the pending paint through at once, so the drawing is
// counted in the step that caused it. The scrolling benchmarks call the bar's OnPageDown directly
// and read the outcome from the grid's TopRow.
constexpr int kRows = 100000;
constexpr int kCols = 5;

struct Fixture {
    // Declared before Owner, so it is destroyed after it: the controls Owner frees still have
    // their session.
    win::backend::HeadlessSession Session;
    TComponent Owner{nullptr};
    TPanel* Form;
    TspSkinStringGrid* Grid = nullptr;
    TspSkinScrollBar* Bar = nullptr;
    explicit Fixture(bool Filled = true) {
        Form = new TPanel(&Owner);
        Form->SetBounds(0, 0, 840, 620);
        Form->HandleNeeded();
        win::ShowWindow(Form->Handle(), win::SW_SHOW);
        Grid = new TspSkinStringGrid(&Owner);
        Grid->SetParent(Form);
        Grid->SetBounds(0, 0, 800, 600);
        Bar = new TspSkinScrollBar(&Owner);
        Bar->SetKind(sbVertical);
        Bar->SkinDataName = kspVScrollBarName;
        Bar->SetParent(Form);
        Bar->SetBounds(802, 0, 18, 600);
        Grid->SetRowCount(kRows);
        Grid->SetColCount(kCols);
        if (Filled) Fill(Grid);
        // Attached after the fill, so only BM_StringGridFill100k, which fills later, writes its
        // cells with the bar in place.
        Grid->SetVScrollBar(Bar);
        win::ProcessPendingMessages();
    }
    static void Fill(TspSkinStringGrid* G) {
        for (int R = 0; R < kRows; ++R)
            for (int C = 0; C < kCols; ++C)
                G->SetCells(C, R, "r" + std::to_string(R) + "c" + std::to_string(C));
    }
    void Repaint() {
        win::UpdateWindow(Grid->Handle());
        win::ProcessPendingMessages();
    }
};

void BM_StringGridFill100k(benchmark::State& State) {
    for (auto _ : State) {
        State.PauseTiming();
        {
            // Built and destroyed with the clock stopped; the inner block ends before the timer
            // resumes, which keeps the destructor out of the figure.
            Fixture F(false);
            State.ResumeTiming();
            Fixture::Fill(F.Grid);
            State.PauseTiming();
        }
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * kRows * kCols);
}
BENCHMARK(BM_StringGridFill100k)->Unit(benchmark::kMillisecond);

void BM_StringGridRepaintWindow(benchmark::State& State) {
    Fixture F;
    long long Cells = 0;
    F.Grid->OnDrawCell = [&](TObject*, int, int, TRect, TGridDrawState) { ++Cells; };
    for (auto _ : State) {
        // Without this the window has nothing to paint and UpdateWindow returns at once.
        F.Grid->Invalidate();
        F.Repaint();
    }
    // What one repaint covers.
    State.counters["cells_per_paint"] = static_cast<double>(Cells) / static_cast<double>(State.iterations());
}
BENCHMARK(BM_StringGridRepaintWindow)->Unit(benchmark::kMillisecond);

void BM_StringGridPageScroll(benchmark::State& State) {
    Fixture F;
    for (auto _ : State) {
        F.Bar->OnPageDown(F.Bar);
        F.Repaint();
        // Past row 99,900 the grid goes back to the top off the clock, repaint included, so the
        // next timed step does not pay for the jump.
        if (F.Grid->TopRow() > kRows - 100) {
            State.PauseTiming();
            F.Grid->SetTopRow(1);
            F.Repaint();
            State.ResumeTiming();
        }
    }
}
BENCHMARK(BM_StringGridPageScroll)->Unit(benchmark::kMillisecond);

void BM_StringGridScrollEndToEnd(benchmark::State& State) {
    Fixture F;
    int Pages = 0;
    for (auto _ : State) {
        F.Grid->SetTopRow(1);
        F.Repaint();
        // No row has this number, so the loop starts; it ends when a page step leaves TopRow
        // unchanged, and that last step is counted too.
        int Last = -1;
        while (F.Grid->TopRow() != Last) {
            Last = F.Grid->TopRow();
            F.Bar->OnPageDown(F.Bar);
            F.Repaint();
            ++Pages;
        }
    }
    State.SetItemsProcessed(Pages);
}
BENCHMARK(BM_StringGridScrollEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
