// The main window's maximize and restore through its caption's buttons, clicked with the X server's
// own pointer, on a private X server under each window manager of scripts/setup: from the click to
// the moment the server shows, at the window's new place and size, the whole picture the window ends
// with there; beside a repaint of the whole window without a size change, to the moment the server
// has that. After the click the server is looked at after each turn of the application's loop (the
// window's geometry and a fingerprint of the screen over it, a millisecond or two a look) until
// nothing has changed for a while; the time is that of the first look that showed the end state.
// Counters, medians in milliseconds:
// - maximize_ms, restore_ms: click to the whole new picture on the server;
// - maximize_taken_ms, restore_taken_ms: click to the server's geometry at the new size and place;
// - repaint_ms: a repaint of the whole window without a size change, to the server's having it;
// - vs_repaint: the slower of maximize_ms and restore_ms over repaint_ms.
#include "bench/x11_screen.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gui/Forms.h"
#include "platform/win/Paint.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrameObjects.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowPicture.h"
#include "tests/support/app/AppHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

using testing_support::AppHarness;

namespace {

using Clock = std::chrono::steady_clock;

// How long nothing changes on the server before a change counts as over.
constexpr double kQuietMs = 300;

struct ManagerRun {
    const char* Name;
    x11test::Manager Manager;
};
const ManagerRun kManagers[] = {{"openbox", x11test::Manager::Openbox},
                                {"xfwm4", x11test::Manager::Xfwm4},
                                {"metacity", x11test::Manager::Metacity}};

double Ms(Clock::time_point From, Clock::time_point To) {
    return std::chrono::duration<double, std::milli>(To - From).count();
}

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0 : Values[Values.size() / 2];
}

// A fingerprint of the window's own picture (its back buffer, all painted once the loop is idle)
// where it lies on the screen.
std::uint64_t OwnPicture(win::HWND Window, const win::RECT& ScreenArea) {
    const testing_support::WindowPicture Own = testing_support::PictureOf(Window);
    const int W = Own.At.right - Own.At.left;
    if (Own.Pixels.empty()) return 0;
    win::RECT Part;
    win::IntersectRect(&Part, &Own.At, &ScreenArea);
    const std::uint32_t* First =
        Own.Pixels.data() + static_cast<std::size_t>(Part.top - Own.At.top) * W + (Part.left - Own.At.left);
    return benchx11::Fingerprint(First, Part.right - Part.left, Part.bottom - Part.top, W);
}

// The middle of the caption's button with the command, on the screen.
win::POINT ButtonCentre(TspSkinForm* Skin, TStdCommand Command) {
    for (const auto& Object : Skin->ObjectList)
        if (auto* B = dynamic_cast<TspSkinStdButtonObject*>(Object.get());
            B && B->Command == Command && B->Visible) {
            const TRect R = B->ScreenObjectRect();
            return win::POINT{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
        }
    return win::POINT{-1, -1};
}

void BM_ClickToWholePictureAtTheNewSize(benchmark::State& State) {
    const ManagerRun& Run = kManagers[State.range(0)];
    State.SetLabel(Run.Name);
    x11test::PrivateDisplay Display;
    const std::string Name = Display.Start(Run.Manager);
    if (Name.empty()) {
        State.SkipWithError("no X server with that window manager (scripts/setup --test installs them)");
        return;
    }
    auto Backend = win::backend::X11Backend::Open(Name.c_str());
    if (!Backend) {
        State.SkipWithError("the X server does not answer");
        return;
    }
    win::StartWindowSystem(std::move(Backend));
    {
        x11test::RealPointer Pointer(Name);
        x11test::Probe Probe(Name);
        benchx11::ScreenReader Screen(Name);
        AppHarness H(AppHarness::OnRunningWindowSystem);
        H.Run([&] {
            TCustomForm* F = H.FindForm("MainForm");
            TspSkinForm* Skin = F ? GetSkinFormComponent(F) : nullptr;
            if (!Skin || !Pointer.Ok()) {
                State.SkipWithError(Skin ? "the X server has no test extension" : "no skinned main window");
                return;
            }
            const win::HWND Window = F->Handle();
            unsigned long Client = 0;
            auto Pump = [] {
                Application->ProcessMessages();
                win::FlushDisplay();
            };
            const win::RECT ScreenArea{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN),
                                       win::GetSystemMetrics(win::SM_CYSCREEN)};
            // The server shows the window where the window system has it, with its own picture.
            auto Whole = [&] {
                win::RECT Bounds;
                win::GetWindowRect(Window, &Bounds);
                const win::RECT Given = Screen.Geometry(Client);
                return Given == Bounds && Screen.Fingerprint(Given) == OwnPicture(Window, ScreenArea);
            };
            auto Settled = [&] {
                return testing_support::RunUntil(
                    [&] {
                        Client = Client ? Client : Probe.Client(F->Caption());
                        return Client && Probe.Viewable(Client) && Whole();
                    },
                    [&] {
                        Pump();
                        x11test::LookAgainLater();
                    });
            };
            if (!Settled()) {
                State.SkipWithError("the main window did not come up whole");
                return;
            }
            // What the server showed at each look after a click: when, the window's geometry, and a
            // fingerprint of the screen there.
            struct Look {
                double At;
                win::RECT Geometry;
                std::uint64_t Print;
            };
            // Clicks the caption's button for Command and looks at the server until the window has
            // taken its new state and nothing has changed there for a while; the times from the click
            // until the server first gave the window its new geometry and until it first showed the
            // picture the window ends with there.
            auto Click = [&](TStdCommand Command, TWindowState To, std::vector<double>& Taken,
                             std::vector<double>& Shown) {
                const win::POINT At = ButtonCentre(Skin, Command);
                Pointer.MoveTo(At.x, At.y);
                if (!Settled()) return false;
                win::RECT Before, Now;
                win::GetWindowRect(Window, &Before);
                std::vector<Look> Looks;
                const Clock::time_point Start = Clock::now();
                Pointer.Button(true);
                Pointer.Button(false);
                const bool Quiet = testing_support::RunUntil(
                    [&] {
                        win::GetWindowRect(Window, &Now);
                        const win::RECT Given = Screen.Geometry(Client);
                        Looks.push_back(Look{Ms(Start, Clock::now()), Given, Screen.Fingerprint(Given)});
                        if (Skin->WindowState != To || Now == Before || !(Given == Now)) return false;
                        // Unchanged for this long: the change is over.
                        const Look& Last = Looks.back();
                        for (auto L = Looks.rbegin(); L != Looks.rend(); ++L) {
                            if (!(L->Geometry == Last.Geometry) || L->Print != Last.Print) return false;
                            if (Last.At - L->At >= kQuietMs) return true;
                        }
                        return false;
                    },
                    Pump);
                const std::uint64_t Final = OwnPicture(Window, ScreenArea);
                if (!Quiet || Looks.back().Print != Final) return false;
                auto First = [&](auto&& Holds) {
                    return std::find_if(Looks.begin(), Looks.end(), Holds)->At;
                };
                Taken.push_back(First([&](const Look& L) { return L.Geometry == Now; }));
                Shown.push_back(First([&](const Look& L) { return L.Geometry == Now && L.Print == Final; }));
                return true;
            };
            std::vector<double> MaxTaken, MaxShown, RestoreTaken, RestoreShown, Repaint;
            for (auto _ : State) {
                if (!Click(cmMaximize, wsMaximized, MaxTaken, MaxShown) ||
                    !Click(cmMaximize, wsNormal, RestoreTaken, RestoreShown)) {
                    State.SkipWithError("the window did not take its new size");
                    break;
                }
                Settled();
                // The same picture again: the server has it once the window has presented it and the
                // server has answered a look.
                const Clock::time_point Start = Clock::now();
                win::RedrawWindow(Window, nullptr, nullptr,
                                  win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_FRAME |
                                      win::RDW_ALLCHILDREN);
                Pump();
                Screen.Fingerprint(Screen.Geometry(Client));
                Repaint.push_back(Ms(Start, Clock::now()));
                State.SetIterationTime(std::max(MaxShown.back(), RestoreShown.back()) / 1000);
            }
            State.counters["maximize_ms"] = Median(MaxShown);
            State.counters["maximize_taken_ms"] = Median(MaxTaken);
            State.counters["restore_ms"] = Median(RestoreShown);
            State.counters["restore_taken_ms"] = Median(RestoreTaken);
            State.counters["repaint_ms"] = Median(Repaint);
            State.counters["vs_repaint"] =
                std::max(Median(MaxShown), Median(RestoreShown)) / std::max(Median(Repaint), 1e-3);
        });
    }
    win::StopWindowSystem();
}
BENCHMARK(BM_ClickToWholePictureAtTheNewSize)
    ->DenseRange(0, static_cast<int>(std::size(kManagers)) - 1)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

} // namespace
