// Opening and moving in a long title, for bench/title_open_bench.sh; each mode prints its figures in
// milliseconds, one "name value..." line each:
//   title_open_driver engine DVD_FOLDER      the engine alone opens the DVD and reads every title's
//                                            information: "engine N"
//   title_open_driver app DVD_FOLDER JUMPS   the real start-up on the headless display, then the DVD
//                                            opened as drive D: through Open DVD, Next and OK until
//                                            the title list is painted ("open N", and "step N": the
//                                            longest the window went without running its timers
//                                            meanwhile), then JUMPS moves through Jump to, each
//                                            until the picture is drawn ("jump N N...")
//   title_open_driver seek DVD_FOLDER SEEKS  the engine's preview moved to SEEKS moments of the first
//                                            title, each until the picture is delivered ("seek N N...")
// The moments are random (the same ones every run); every move is checked against the number the
// picture carries, and a move that shows another picture fails the run. Moves stop early once they
// have taken kBudgetSeconds.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "engine/codec/CodecLibrary.h"
#include "platform/gui/Forms.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/engine/dvd/PictureClock.h"
#include "tests/support/app/AppHarness.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr double kBudgetSeconds = 120;
constexpr unsigned kRandomSeed = 49;
constexpr int kNumberModulo = 1 << testdvd::kBandBits;
constexpr unsigned kStepTimerMs = 10;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point Start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
}

// Moments of a title of Duration seconds, in whole seconds when Whole.
std::vector<double> Moments(double Duration, int Count, bool Whole) {
    std::mt19937 random(kRandomSeed);
    std::uniform_real_distribution<double> within(0.0, Duration - 1.0);
    std::vector<double> moments;
    for (int i = 0; i < Count; ++i)
        moments.push_back(Whole ? double(int(within(random))) : within(random));
    return moments;
}

// A picture that starts within half a millisecond after the moment counts as shown at it.
bool ShowsMoment(const std::uint8_t* Yuv, int Width, double Seconds) {
    constexpr double kSameTime = 0.0005;
    const int shown = testdvd::PictureNumber(Yuv, Width);
    return shown == testdvd::PictureAt(Seconds) % kNumberModulo ||
           shown == testdvd::PictureAt(Seconds + kSameTime) % kNumberModulo;
}

void Print(const char* Name, const std::vector<double>& Values) {
    std::printf("%s", Name);
    for (double v : Values)
        std::printf(" %.1f", v);
    std::printf("\n");
}

int EngineOpen(const std::string& Dvd) {
    DVDEngine* engine = CreateDVDEngine();
    const Clock::time_point start = Clock::now();
    if (!engine->OpenDVDFolder(Dvd.c_str())) return 1;
    DVDTitleInfo info{};
    for (int t = 0; t < engine->GetTitleCount(); ++t)
        engine->GetTitleInfo(t, &info);
    Print("engine", {MillisecondsSince(start)});
    return 0;
}

struct Delivered {
    std::vector<std::uint8_t> Data;
    int Width = 0;
    static bool Take(void* User, const std::uint8_t* Data, const VideoFrameDesc* Frame) {
        auto* self = static_cast<Delivered*>(User);
        self->Data.assign(Data, Data + std::size_t(Frame->Width) * Frame->Height);
        self->Width = Frame->Width;
        return true;
    }
};

int EngineSeeks(const std::string& Dvd, int Count) {
    DVDEngine* engine = CreateDVDEngine();
    if (!engine->OpenDVDFolder(Dvd.c_str()) || engine->GetTitleCount() < 1) return 1;
    DVDTitleInfo info{};
    engine->GetTitleInfo(0, &info);
    Delivered picture;
    DVDEngineCallbacks callbacks{};
    callbacks.User = &picture;
    callbacks.PreviewFrame = &Delivered::Take;
    engine->SetCallbacks(&callbacks);
    engine->SetTitle(0);
    std::vector<double> times;
    const Clock::time_point all = Clock::now();
    for (double moment : Moments(info.Duration, Count, false)) {
        const Clock::time_point start = Clock::now();
        engine->Seek(moment);
        engine->RefreshFrame();
        times.push_back(MillisecondsSince(start));
        if (!ShowsMoment(picture.Data.data(), picture.Width, moment)) {
            std::fprintf(stderr, "title_open_driver: the move to %.3f s shows picture %d\n", moment,
                         testdvd::PictureNumber(picture.Data.data(), picture.Width));
            return 1;
        }
        if (MillisecondsSince(all) > kBudgetSeconds * 1000) break;
    }
    Print("seek", times);
    return 0;
}

int AppOpen(const std::string& Dvd, int Jumps) {
    AppHarness H;
    H.WriteDrives({{'D', std::filesystem::absolute(Dvd).string()}}, {{'D', "LONG"}});
    int status = 1;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        if (!F) return;
        {
            // The window's timers run whenever its thread waits for its messages, in the dialogs'
            // loops too (on the virtual clock of the display, which moves as the loops wait).
            double longest = 0;
            Clock::time_point last = Clock::now();
            std::unique_ptr<TTimer> steps(new TTimer(nullptr));
            steps->SetInterval(kStepTimerMs);
            steps->SetOnTimer([&](TObject*) {
                longest = std::max(longest, MillisecondsSince(last));
                last = Clock::now();
            });
            steps->SetEnabled(true);
            const Clock::time_point start = Clock::now();
            OpenSampleDvd(H, F);
            if (F->TaskList.empty()) return;
            H.Pump();
            const double open = MillisecondsSince(start);
            steps->SetEnabled(false);
            Print("open", {open});
            Print("step", {longest});

            std::vector<double> times;
            const Clock::time_point all = Clock::now();
            for (double moment : Moments(F->CurrentTask->TitleInfo.Duration, Jumps, true)) {
                const int s = int(moment);
                Clock::time_point jumped;
                H.WhenForm("JumpToForm", [&](TCustomForm* J) {
                    const std::pair<const char*, int> fields[] = {
                        {"edtHour", s / 3600}, {"edtMin", s / 60 % 60}, {"edtSec", s % 60}};
                    for (const auto& [name, value] : fields)
                        dynamic_cast<TspSkinSpinEdit*>(J->FindComponent(name))->SetValue(value);
                    jumped = Clock::now();
                    H.ClickCentre(dynamic_cast<TControl*>(J->FindComponent("btnJump")));
                });
                H.ClickCentre(F->btnJumpTo);
                H.Pump();
                while (F->PreviewTimer->Enabled())
                    H.Pump();
                times.push_back(MillisecondsSince(jumped));
                const CodecFrame* frame = F->PreviewFrameBuffer;
                if (!frame || !ShowsMoment(frame->Data, frame->Width, moment)) {
                    std::fprintf(stderr, "title_open_driver: the jump to %d s shows another picture\n", s);
                    return;
                }
                if (MillisecondsSince(all) > kBudgetSeconds * 1000) break;
            }
            Print("jump", times);
            status = 0;
        }
    });
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s engine|app|seek DVD_FOLDER [COUNT]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int count = argc > 3 ? std::atoi(argv[3]) : 0;
    if (mode == "engine") return EngineOpen(argv[2]);
    if (mode == "app") return AppOpen(argv[2], count);
    if (mode == "seek") return EngineSeeks(argv[2], count);
    return 2;
}
