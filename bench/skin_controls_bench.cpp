// The main window's title list with ten thousand owner-drawn rows under a skinned header, scrolled
// through its attached skinned vertical bar by the pointer: one page step with the repaint it causes,
// and the whole list from the top to the bottom page by page.
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinScrollBar.h"

#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include "tests/skin/controls/TitleListSetup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kRows = 10000;

using title_list::TColumnSpec;

class Session {
public:
    Session() {
        FApp = std::make_unique<TApplication>(nullptr);
        Form = new TForm(FApp.get());
        Form->SetBounds(0, 0, 800, 600);
        auto* Panel = new TPanel(Form);
        Panel->SetAlign(alClient);
        Panel->SetParent(Form);
        const title_list::TBarredList B =
            title_list::MakeBarredList(Panel, Form, nullptr, title_list::kTitleColumns);
        List = B.List;
        V = B.V;
        H = B.H;
        title_list::SetUpAsTitleList(List);
        List->OnDrawHeaderSection = [](TCanvas* C, TListColumn* Column, bool, const TRect& R) {
            C->Brush()->SetStyle(bsClear);
            C->TextRect(R, R.Left + 4, R.Top + 2, Column->Caption());
        };
        // Each cell drawn as the title list draws its rows: a fill and one text per column.
        List->OnDrawItem = [](TCustomListView* Sender, TListItem* Item, TRect R, TOwnerDrawState) {
            TCanvas* C = Sender->Canvas();
            C->Brush()->SetColor(Item->Index() % 2 ? clWindow : clBtnFace);
            C->FillRect(R);
            int X = R.Left;
            for (int I = 0; I < Sender->Columns()->Count(); ++I) {
                const int W = Sender->Columns()->Items(I)->Width();
                const std::string Text = I == 0 ? Item->Caption() : Item->SubItems()->Strings(I - 1);
                C->TextRect(TRect{X, R.Top, X + W, R.Bottom}, X + 2, R.Top + 1, Text);
                X += W;
            }
        };
        TListItems* Items = List->Items();
        Items->BeginUpdate();
        for (int I = 0; I < kRows; ++I) {
            TListItem* It = Items->Add();
            It->SetCaption("Title " + std::to_string(I + 1));
            for (int C = 1; C < static_cast<int>(std::size(title_list::kTitleColumns)); ++C)
                It->SubItems()->Add("cell " + std::to_string(I) + "." + std::to_string(C));
        }
        Items->EndUpdate();
        Form->Show();
        Settle();
    }

    // A click on the bar's track below the thumb (or above it when at the end) and the repaint.
    void PageStep(bool Down) {
        const TRect T = V->TrackRect();
        const TRect Thumb = V->ButtonRect(TspSkinScrollBar::ThumbButton);
        const int Y = Down ? (Thumb.Bottom + T.Bottom) / 2 : (T.Top + Thumb.Top) / 2;
        const TPoint P = V->ClientToScreen(TPoint{V->Width() / 2, Y});
        Headless.Display().Click(P.X, P.Y);
        Settle();
    }
    bool AtEnd() const { return V->Position() >= V->Max() - V->PageSize() + 1; }
    void Settle() {
        win::ProcessPendingMessages();
        Form->Update();
        List->Update();
    }

    win::backend::HeadlessSession Headless;
    std::unique_ptr<TApplication> FApp;
    TForm* Form = nullptr;
    TspSkinListView* List = nullptr;
    TspSkinScrollBar* V = nullptr;
    TspSkinScrollBar* H = nullptr;
};

void BM_SkinnedTitleListPageScroll(benchmark::State& state) {
    Session S;
    bool Down = true;
    for (auto _ : state) {
        if (S.AtEnd()) Down = false;
        if (S.V->Position() == 0) Down = true;
        S.PageStep(Down);
    }
    state.counters["rows_per_page"] = S.V->PageSize();
}
BENCHMARK(BM_SkinnedTitleListPageScroll)->Unit(benchmark::kMillisecond);

void BM_SkinnedTitleListEndToEnd(benchmark::State& state) {
    Session S;
    int Steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        S.V->SetPosition(0);
        S.Settle();
        state.ResumeTiming();
        Steps = 0;
        while (!S.AtEnd()) {
            S.PageStep(true);
            ++Steps;
        }
    }
    state.counters["page_steps"] = Steps;
}
BENCHMARK(BM_SkinnedTitleListEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
