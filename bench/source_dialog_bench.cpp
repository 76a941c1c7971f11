// The source dialog on a drive whose disc is an image with many entries in its VIDEO_TS folder (the
// sample DVD's files and 20,000 empty ones, made with genisoimage): what the engine's open of the image
// costs, and what "Open DVD" costs until the dialog is up (it checks the drive as it comes). The dialog
// should cost about one open.
#include "conversion/main/MainFrm.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/AppHarness.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace testing_support;

namespace {

constexpr int kEntries = 20000;

// The image, made once for the process; empty where it cannot be made.
const std::string& ImageOfManyEntries() {
    static TempFolder Temp;
    static const std::string Image = [] {
        namespace fs = std::filesystem;
        const fs::path Dvd = Temp / "dvd";
        const fs::path Video = Dvd / "VIDEO_TS";
        std::error_code Error;
        fs::create_directories(Video, Error);
        for (const auto& E : fs::directory_iterator(BinaryDir() + "/dvd/sample/sample/VIDEO_TS", Error))
            fs::copy_file(E.path(), Video / E.path().filename(), Error);
        int Files = 0;
        for ([[maybe_unused]] const auto& E : fs::directory_iterator(Video, Error))
            ++Files;
        for (int I = Files; I < kEntries; ++I)
            std::ofstream(Video / ("X" + std::to_string(I) + ".TXT"));
        const std::string Made = Temp / "many.iso";
        const std::string Command = "genisoimage -quiet -udf -V MANY_ENTRIES -o '" + Made + "' '" +
                                    Dvd.string() + "' >/dev/null 2>&1";
        return std::system(Command.c_str()) == 0 ? Made : std::string();
    }();
    return Image;
}

void BM_OpenImageOfManyEntries(benchmark::State& State) {
    if (ImageOfManyEntries().empty()) return State.SkipWithError("genisoimage could not make the image");
    dvd::DvdEngineImpl Engine;
    for (auto _ : State) {
        if (!Engine.OpenDVDFolder(ImageOfManyEntries().c_str())) return State.SkipWithError("not opened");
        State.PauseTiming();
        Engine.CloseSource();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_OpenImageOfManyEntries)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Open DVD" with the image in drive D:, up to the dialog on the screen, which is then cancelled.
void BM_SourceDialogOnImageOfManyEntries(benchmark::State& State) {
    if (ImageOfManyEntries().empty()) return State.SkipWithError("genisoimage could not make the image");
    AppHarness H;
    H.WriteDrives({{'D', ImageOfManyEntries()}});
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        if (!F) return State.SkipWithError("no main window");
        if (State.range(0)) {
            // The image loaded and its first title previewed, as the user has it before opening again.
            H.WhenForm("DVDSourceForm", [&](TCustomForm* Source) {
                H.WhenForm("OutputSettingsForm", [&](TCustomForm* Output) {
                    H.ClickCentre(dynamic_cast<TControl*>(Output->FindComponent("btnOk")));
                });
                H.ClickCentre(dynamic_cast<TControl*>(Source->FindComponent("btnNext")));
            });
            F->actOpenDVDExecute(F);
            H.Advance(100);
            if (F->TaskList.empty()) return State.SkipWithError("the image did not load");
        }
        for (auto _ : State) {
            bool Shown = false;
            H.WhenForm("DVDSourceForm", [&](TCustomForm* Dialog) {
                Shown = Dialog->Visible();
                State.PauseTiming();
                Dialog->SetModalResult(mrCancel);
            });
            F->actOpenDVDExecute(F);
            State.ResumeTiming();
            if (!Shown) return State.SkipWithError("the dialog did not show");
        }
    });
    if (auto* Engine = dynamic_cast<dvd::DvdEngineImpl*>(CreateDVDEngine())) Engine->CloseSource();
}
// 0: nothing loaded before; 1: the image loaded and previewed.
BENCHMARK(BM_SourceDialogOnImageOfManyEntries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
