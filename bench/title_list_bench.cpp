// The main window's paint and the title list's with 10,000 rows from many openings of the scripted
// engine, on the headless display through the real start-up.
#include "app/VantlorSettings.h"
#include "conversion/main/MainFrm.h"
#include "conversion/source/SelectDVDSourceFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gui/ListViews.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "skin/controls/SkinListView.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace testing_support;

namespace {

constexpr int Openings = 100;
constexpr int TitlesPerOpening = 99; // with its group row, 100 rows an opening

// Runs the application and Work with its main window, after Openings openings when Rows is set.
void WithMainWindow(bool Rows, const std::function<void(TMainForm*)>& Work) {
    FakeDVDEngine Engine;
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        if (!F) return;
        if (Rows) {
            std::vector<FakeTitle> Titles(TitlesPerOpening);
            for (int I = 0; I < TitlesPerOpening; ++I)
                Titles[I].Duration = 60.0 + I;
            Engine.Sources["D:\\"] = Titles;
            GetVantlorSettings()->ClearExistsTasks = false; // every opening adds its group
            for (int I = 0; I < Openings; ++I) {
                std::unique_ptr<TDVDSourceForm> Source(new TDVDSourceForm(F, &Engine, nullptr));
                Source->SourceOutputSettings = new TOutputSettingsForm(Source.get());
                F->LoadTitles(Source.get());
            }
            F->RebuildTitleList();
        }
        H.Pump();
        Work(F);
    });
}

void BM_MainWindowPaint(benchmark::State& State) {
    WithMainWindow(false, [&](TMainForm* F) {
        // The whole window: frame, client and every child, painted now.
        const win::UINT Flags =
            win::RDW_INVALIDATE | win::RDW_FRAME | win::RDW_ALLCHILDREN | win::RDW_ERASE | win::RDW_UPDATENOW;
        for (auto _ : State)
            win::RedrawWindow(F->Handle(), nullptr, nullptr, Flags);
    });
}
BENCHMARK(BM_MainWindowPaint)->Unit(benchmark::kMillisecond);

void BM_TitleListPaint(benchmark::State& State) {
    WithMainWindow(true, [&](TMainForm* F) {
        State.counters["rows"] = F->lvTitles->Items()->Count();
        const win::UINT Flags =
            win::RDW_INVALIDATE | win::RDW_ALLCHILDREN | win::RDW_ERASE | win::RDW_UPDATENOW;
        for (auto _ : State)
            win::RedrawWindow(F->lvTitles->Handle(), nullptr, nullptr, Flags);
    });
}
BENCHMARK(BM_TitleListPaint)->Unit(benchmark::kMillisecond);

void BM_TitleListScroll(benchmark::State& State) {
    WithMainWindow(true, [&](TMainForm* F) {
        TCustomListView* List = F->lvTitles;
        const int Page = List->ClientHeight();
        for (auto _ : State) {
            // A page down, and back to the top when the end is reached.
            if (List->TopItem() &&
                List->TopItem()->Index() + 2 * List->VisibleRowCount() >= List->Items()->Count())
                List->Scroll(0, -List->Items()->Count() * Page);
            List->Scroll(0, Page);
            win::RedrawWindow(List->Handle(), nullptr, nullptr,
                              win::RDW_INVALIDATE | win::RDW_ALLCHILDREN | win::RDW_ERASE |
                                  win::RDW_UPDATENOW);
        }
    });
}
BENCHMARK(BM_TitleListScroll)->Unit(benchmark::kMillisecond);

} // namespace
