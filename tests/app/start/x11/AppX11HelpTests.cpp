// vantlor's Help on the X11 backend against the test X server: the main window's status line is on the
// server's screen while the window's thread waits for the desktop's MIME database, which takes
// seconds on a desktop.
#include "app/Myshelllib.h"
#include "conversion/main/MainFrm.h"
#include "platform/gui/Screen.h"
#include "platform/sys/DesktopMime.h"
#include "skin/controls/SkinStatusBar.h"
#include "tests/app/start/x11/AppX11Fixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

using AppX11HelpTest = AppX11Test;

// The database is a stand-in that says when it is asked and answers only once told to, so the
// window's thread is held inside the question for as long as the test looks. Another client reads the
// status line's pixels from the server meanwhile: what it finds there was sent before the question,
// and the window system sends nothing more until its loop runs again, after the look.
TEST_F(AppX11HelpTest, TheHelpLineIsOnTheScreenWhileTheDesktopIsAsked) {
    FApp.reset();
    AppHarness H(AppHarness::OnRunningWindowSystem);
    TempFolder Scratch;
    const std::string Asked = Scratch / "asked", Answer = Scratch / "answer", Mime = Scratch / "mime.sh";
    std::ofstream(Mime)
        << "#!/bin/sh\n: > '" << Asked << "'\nwhile [ ! -e '" << Answer
        << "' ]; do sleep 0.02; done\ncase \"$2\" in filetype) echo application/vnd.ms-htmlhelp;; "
        << "default) echo recording-viewer.desktop;; esac\n";
    fs::permissions(Mime, fs::perms::owner_all);
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        ASSERT_TRUE(HoldsFocus(F));
        sys::SetMimeQueryProgram(Mime);
        F->SetStatusText("");
        Pump();
        const unsigned long Window = WindowAt(Centre(F->StatusPanel));
        const win::RECT Frame = FProbe->Geometry(Window);
        const TPoint At = F->StatusPanel->ClientToScreen(TPoint{0, 0});
        const win::RECT Line{At.X - Frame.left, At.Y - Frame.top, At.X - Frame.left + F->StatusPanel->Width(),
                             At.Y - Frame.top + F->StatusPanel->Height()};
        const std::vector<std::uint32_t> Before = FProbe->Pixels(Window, Line);
        ASSERT_FALSE(Before.empty());

        bool WasAsked = false, Shown = false;
        std::thread Look([&] {
            x11test::Probe Other(FDisplayName);
            const auto Nap = [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); };
            WasAsked = RunUntil([&] { return fs::exists(Asked); }, Nap);
            Shown = WasAsked && RunUntil([&] { return Other.Pixels(Window, Line) != Before; }, Nap);
            std::ofstream(Answer) << "";
        });
        F->HelpContent1->Click();
        Look.join();
        EXPECT_TRUE(WasAsked);
        EXPECT_TRUE(Shown) << "the status line was not on the screen while the desktop was asked";
        EXPECT_EQ(F->StatusPanel->Caption(), HelpOpeningText);
        EXPECT_EQ(Screen->Cursor(), crHourGlass);

        EXPECT_NE(H.ShellOpened().find("|" + GetHelpFilePath() + "|"), std::string::npos);
        EXPECT_TRUE(PumpUntil([] { return !HelpFileOpening(); }));
        EXPECT_TRUE(PumpUntil([&] { return F->StatusPanel->Caption().empty(); }));
    });
}

} // namespace
