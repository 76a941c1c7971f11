// The preview on the headless display through the real start-up: one render of a 720 x 576 frame
// into the preview image at the window's default size (scale, convert, row copy, draw), and the way
// from selecting a title of the sample DVD to its first drawn frame with the real engine.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "engine/dvd/AudioOutput.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "platform/gui/Image32.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <benchmark/benchmark.h>

using namespace testing_support;

namespace {

// The render timer's work, then the picture painted now.
void RenderAndDraw(TMainForm* F) {
    F->PreviewTimerTimer(F->PreviewTimer);
    win::RedrawWindow(F->PreviewImage->Handle(), nullptr, nullptr, win::RDW_INVALIDATE | win::RDW_UPDATENOW);
}

void BM_PreviewRender(benchmark::State& State) {
    FakeDVDEngine Engine;
    Engine.Picture = {720, 576, 4.0 / 3.0, 5, PaintYUV420(720, 576, [](int X, int Y) {
                          return std::uint32_t(X * 0x10101 ^ Y * 0x30507);
                      })};
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        if (!F) return;
        DVDConvertTask T;
        T.OutputFormatName = "mp3";
        F->CurrentTask = &T;
        F->OpenTaskForPreview(&T, false);
        H.Advance(20); // the first render builds the filters
        State.counters["image_w"] = F->PreviewImage->ClientWidth();
        State.counters["image_h"] = F->PreviewImage->ClientHeight();
        State.counters["width"] = F->PreviewImage->Bitmap()->Width();
        State.counters["height"] = F->PreviewImage->Bitmap()->Height();
        for (auto _ : State)
            RenderAndDraw(F);
        F->CurrentTask = nullptr;
        F->PreviewTask = nullptr;
    });
}
BENCHMARK(BM_PreviewRender)->Unit(benchmark::kMillisecond);

void BM_PreviewFirstFrame(benchmark::State& State) {
    auto* Engine = static_cast<dvd::DvdEngineImpl*>(CreateDVDEngine());
    Engine->SetAudioOutputs([] { return std::make_unique<dvd::SilentAudioOutput>(); });
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        if (!F) return;
        OpenSampleDvd(H, F);
        if (F->TaskList.size() < 2) return;
        int Next = 1;
        for (auto _ : State) {
            // What selecting a title row does, then the render its frame arms.
            DVDConvertTask* T = F->TaskList[Next];
            Next = 1 - Next;
            F->SaveTaskSettings(F->CurrentTask);
            F->CurrentTask = T;
            F->LoadTaskSettings(T);
            F->OpenTaskForPreview(T, true);
            RenderAndDraw(F);
        }
    });
    Engine->SetAudioOutputs(nullptr);
}
BENCHMARK(BM_PreviewFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
