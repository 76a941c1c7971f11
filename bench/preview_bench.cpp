// The preview on the headless display through the real start-up: one render of a 720 x 576 frame
// into the preview image at the window's default size (scale, convert, row copy, draw), the way
// from selecting a title of the sample DVD to its first drawn frame with the real engine, and what
// selecting a title costs the window's thread on a drive told failing.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "engine/dvd/AudioOutput.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "platform/gui/Image32.h"
#include "platform/win/Paint.h"
#include "platform/win/Styles.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/support/ServedFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <benchmark/benchmark.h>

#include <sched.h>
#include <sys/mount.h>

#include <atomic>
#include <chrono>
#include <thread>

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

// A drive whose title files fail every read after the two seconds a drive's retries take (its
// information files still read, as from its cache), served through a daemon of the benchmark's own.
// Once the preview told the drive failing, each iteration selects the other title the preview shows, as
// a click on its row does: its time is what the click costs the window's thread, which answers the next
// click only after it. Counted per selection: the failed reads, and the reads made on the window's
// thread. Needs mounts of its own (the superuser) and FUSE.
void BM_TitleSelectedOnAFailingDrive(benchmark::State& State) {
    constexpr auto FailedRead = std::chrono::seconds(2);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        State.SkipWithError("no mounts of its own here");
        return;
    }
    TempFolder Temp;
    const std::string Mount = Temp / "mount";
    std::filesystem::create_directories(Mount);
    TServedFolder Drive(BinaryDir() + "/dvd/tests/multi", Mount);
    if (!Drive.Why().empty()) {
        State.SkipWithError(Drive.Why().c_str());
        return;
    }
    std::atomic<int> Failed{0}, OnTheWindow{0};
    std::atomic<pid_t> Window{0};
    Drive.AnswerReads([&](const TServedFolder::TRead& R) {
        if (R.Thread == Window) ++OnTheWindow;
        if (R.Path.find(".VOB") == std::string::npos) return 0;
        ++Failed;
        std::this_thread::sleep_for(FailedRead);
        return EIO;
    });
    auto* Engine = static_cast<dvd::DvdEngineImpl*>(CreateDVDEngine());
    Engine->SetAudioOutputs([] { return std::make_unique<dvd::SilentAudioOutput>(); });
    AppHarness H;
    H.WriteDrives({{'D', Mount}}, {{'D', "VANTLOR_TEST"}});
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        if (!F) return;
        Window = static_cast<pid_t>(::gettid());
        OpenSampleDvd(H, F);
        std::vector<DVDConvertTask*> Shown;
        for (DVDConvertTask* T : F->TaskList)
            if (T->Available) Shown.push_back(T);
        // Told failing: the preview's step has ended.
        RunUntil([&] { return !Engine->PreviewPending(); }, [&] { H.Advance(20); });
        if (Shown.size() != 2 || *Engine->GetPreviewFailure() == 0) {
            State.SkipWithError("the drive was not told failing");
            return;
        }
        Failed = OnTheWindow = 0;
        std::size_t Next = 1;
        for (auto _ : State) {
            // What a click on the row does.
            DVDConvertTask* T = Shown[Next];
            Next = 1 - Next;
            F->SaveTaskSettings(F->CurrentTask);
            F->CurrentTask = T;
            F->LoadTaskSettings(T);
            F->OpenTaskForPreview(T, true);
            H.Pump();
        }
        // The reads the last selection left to the drive end before they are counted.
        RunUntil([&] { return !Engine->PreviewPending(); }, [&] { H.Advance(20); });
        State.counters["failed_reads_per_selection"] = double(Failed) / double(State.iterations());
        State.counters["window_reads_per_selection"] = double(OnTheWindow) / double(State.iterations());
    });
    Engine->CloseSource();
    Engine->SetAudioOutputs(nullptr);
}
BENCHMARK(BM_TitleSelectedOnAFailingDrive)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
