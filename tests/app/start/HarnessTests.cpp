// The application test harness itself: nested modal loops answered in turn, and the scripted engine
// standing in for the real one.
#include "engine/dvd/DVDEngine.h"
#include "platform/gui/StdCtrls.h"
#include "platform/sys/Shell.h"
#include "platform/win/System.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace testing_support;

namespace {

// The answers are registered before Run, as the script blocks inside its own dialogs. ShowModal
// starts the outer loop, the form's answer clicks btnAsk, and the click handler opens the message
// box in a second loop. "No" ends that one, and only then does the handler set mrOk, which ends
// the outer loop.
TEST(AppHarness, AnswersFormsAndMessageBoxesInsideNestedModalLoops) {
    AppHarness H;
    TModalResult Outcome = mrNone;
    int Answer = 0;
    H.WhenForm("OuterDialog",
               [&](TCustomForm* F) { H.ClickCentre(H.Find<TButton>("OuterDialog", "btnAsk")); });
    H.AnswerMessageBox("Vantlor", "No");
    H.Run([&] {
        TForm Outer(Application);
        // Must match the name given to WhenForm and Find above, or nobody presses the button and
        // the modal loop goes on.
        Outer.SetName("OuterDialog");
        Outer.SetBounds(200, 200, 300, 200);
        // Owned by Outer through the constructor argument, so it is not deleted here.
        auto* Ask = new TButton(&Outer);
        Ask->SetName("btnAsk");
        Ask->SetCaption("Ask");
        Ask->SetBounds(20, 20, 100, 30);
        Ask->SetParent(&Outer);
        Ask->OnClick = [&](TObject*) {
            Answer = Application->MessageBox("Convert now?", "Vantlor", win::MB_YESNO);
            // Reached only after the message box has returned, so Answer is set before the outer
            // dialog closes.
            Outer.SetModalResult(mrOk);
        };
        Outcome = static_cast<TModalResult>(Outer.ShowModal());
    });
    EXPECT_EQ(Outcome, mrOk);
    EXPECT_EQ(Answer, win::IDNO);
    ASSERT_EQ(H.Messages.size(), 1u);
    EXPECT_EQ(H.Messages[0].Text, "Convert now?");
    EXPECT_EQ(H.Messages[0].Buttons, (std::vector<std::string>{"Yes", "No"}));
}

TEST(AppHarness, TheFakeEngineGivesTheScriptedTitlesAndRunsCallbacks) {
    AppHarness H;
    FakeDVDEngine Engine;
    FakeTitle Main;
    Main.Duration = 5400;
    Main.Angles = 3;
    Main.Audio = {FakeAudio{dacAC3, "English"}, FakeAudio{dacDTS, "French", 48000, 6}};
    Main.Subtitles = {FakeSubtitle{"German", 1}};
    Main.Chapters = {600, 4800};
    // A default title comes first, which puts Main at index 1 and shows that titles are numbered
    // from zero.
    Engine.Sources["D:\\"] = {FakeTitle{}, Main};
    struct Seen {
        int Opened = 0, Closed = 0, Progress = 0;
    } Calls;
    // A start value that remains visible if the script ends before Convert, for example at a
    // failed ASSERT.
    std::uint8_t Result = 0xFF;
    H.Run([&] {
        DVDEngine* E = CreateDVDEngine();
        // The factory hands out the local fake, so Engine has to live for as long as the
        // application runs.
        ASSERT_EQ(E, &Engine);
        // Only "D:\\" has an entry in Sources. The failed attempt still appears in the trace
        // below.
        EXPECT_FALSE(E->OpenDVDFolder("E:\\"));
        ASSERT_TRUE(E->OpenDVDFolder("D:\\"));
        ASSERT_EQ(E->GetTitleCount(), 2);
        DVDTitleInfo Info;
        E->GetTitleInfo(1, &Info);
        EXPECT_EQ(Info.Duration, 5400);
        EXPECT_EQ(Info.AngleCount, 3);
        EXPECT_EQ(Info.AudioCount, 2);
        EXPECT_STREQ(Info.Audio[1].Language, "French");
        EXPECT_EQ(Info.Audio[1].Channels, 6);
        EXPECT_STREQ(Info.Subtitles[0].Language, "German");
        EXPECT_EQ(Info.ChapterCount, 2);
        // The braces clear all fields first, so callbacks not set here are null.
        DVDEngineCallbacks C{};
        C.User = &Calls;
        // The callbacks capture nothing and reach the counters through User, which comes back as
        // their first argument.
        C.OpenOutput = [](void* U, const VideoFrameDesc*, const AudioStreamDesc*, const OutputNameInfo*) {
            ++static_cast<Seen*>(U)->Opened;
            return true;
        };
        C.CloseOutput = [](void* U) {
            ++static_cast<Seen*>(U)->Closed;
            return true;
        };
        C.Progress = [](void* U, const ConvertProgress*) { ++static_cast<Seen*>(U)->Progress; };
        E->SetCallbacks(&C);
        E->SetTitle(1);
        Result = E->Convert();
    });
    EXPECT_EQ(Result, dcrDone);
    EXPECT_EQ(Calls.Opened, 1);
    EXPECT_EQ(Calls.Closed, 1);
    EXPECT_EQ(Calls.Progress, Engine.Steps);
    // The main window registers its preview callback when it is made and asks for a fresh picture as
    // its preview switches are set, before the script runs.
    const std::vector<std::string> Trace = {"SetCallbacks",      "RefreshFrame",   "OpenDVDFolder E:\\",
                                            "OpenDVDFolder D:\\", "GetTitleInfo 1", "SetCallbacks",
                                            "SetTitle 1",        "Convert"};
    // GetTitleCount was called as well but leaves no entry. The first two entries come from the
    // main window, the rest from the script in its order.
    EXPECT_EQ(Engine.Trace, Trace);
}

TEST(AppHarness, RecordsWhatTheShellOpens) {
    AppHarness H;
    std::string Opened;
    H.Run([&] {
        // The target is only recorded; the expected text holds it between bars.
        win::ShellExecute(nullptr, "open", "mailto:support@vantlor.example", nullptr, nullptr, 1);
        Opened = H.ShellOpened();
    });
    EXPECT_EQ(Opened, "1|mailto:support@vantlor.example|");
}

TEST(AppHarness, FollowsRealTimeWhileAskedAndGoesOnFromThere) {
    AppHarness H;
    std::uint32_t Before = 0, During = 0, After = 0;
    H.Run([&] {
        Before = win::GetTickCount();
        H.FollowRealTime([&] {
            // sleep_for blocks for at least the time asked, so the tick count has to gain 30 ms or
            // more. Outside FollowRealTime a real sleep is not what moves this clock.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            During = win::GetTickCount();
        });
        After = win::GetTickCount();
    });
    // The unsigned difference stays right even if the 32-bit tick count wraps between the two
    // readings.
    EXPECT_GE(During - Before, 30u);
    // Going back to the harness's own clock must not make time jump backwards.
    EXPECT_GE(After, During);
}

} // namespace
