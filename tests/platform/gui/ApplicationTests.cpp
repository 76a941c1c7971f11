// The application window (minimising and restoring the application with its forms) and the
// application's hints, on the headless display with a clock that moves only when told.
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Hints.h"

#include "platform/core/Files.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/System.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"

#include <gtest/gtest.h>

#include <csignal>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        FSession = std::make_unique<backend::HeadlessSession>(1000, 0);
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        FApp.reset();
        FSession.reset();
    }
    backend::HeadlessBackend& Display() { return FSession->Display(); }
    void Pump() { FApp->ProcessMessages(); }
    void Wait(unsigned Ms) {
        FSession->Clock().Advance(Ms);
        Pump();
    }

    // Records what a form's window hears about being shown and hidden.
    void RecordShowWindow(TCustomForm* F, Strings& Log) {
        F->WindowProc = [&Log, F, Old = F->WindowProc](TMessage& M) {
            if (M.Msg == WM_SHOWWINDOW)
                Log.push_back(F->Name() + " show " + std::to_string(M.WParam) + "," +
                              std::to_string(M.LParam));
            Old(M);
        };
    }

    std::unique_ptr<backend::HeadlessSession> FSession;
    std::unique_ptr<TApplication> FApp;
};

// Hooks the application window the way a tray icon does, recording its size messages.
Strings* GHookLog = nullptr;
WNDPROC GHookedProc = nullptr;
LRESULT HookProc(HWND H, UINT Msg, WPARAM W, LPARAM L) {
    if (Msg == WM_SIZE) GHookLog->push_back("app size " + std::to_string(W));
    return CallWindowProc(GHookedProc, H, Msg, W, L);
}

TEST_F(ApplicationTest, MinimisingTheMainFormMinimisesTheApplicationWithItsFormsUntilRestored) {
    auto* Main = FApp->CreateForm<TForm>();
    Main->SetName("Main");
    Main->SetBounds(100, 100, 300, 200);
    auto* Tool = new TForm(FApp.get());
    Tool->SetName("Tool");
    Tool->SetBounds(450, 100, 150, 100);
    Main->Show();
    Tool->Show();
    Pump();
    ASSERT_EQ(GetActiveWindow(), Tool->Handle());

    Strings Log;
    RecordShowWindow(Main, Log);
    RecordShowWindow(Tool, Log);
    GHookLog = &Log;
    GHookedProc = reinterpret_cast<WNDPROC>(
        SetWindowLong(FApp->Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&HookProc)));

    // The caption's minimise button of the main form.
    SendMessage(Main->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    EXPECT_TRUE(IsIconic(FApp->Handle()));
    EXPECT_FALSE(IsIconic(Main->Handle()));
    EXPECT_FALSE(IsWindowVisible(Main->Handle()));
    EXPECT_FALSE(IsWindowVisible(Tool->Handle()));
    EXPECT_EQ(Main->WindowState(), wsNormal);
    EXPECT_TRUE(Main->Visible());
    EXPECT_TRUE(Tool->Visible());
    EXPECT_EQ(Log, (Strings{"Tool show 0,1", "Main show 0,1", "app size 1"}));

    // The desktop restores the application through its window's system command.
    Log.clear();
    SendMessage(FApp->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    EXPECT_FALSE(IsIconic(FApp->Handle()));
    EXPECT_TRUE(IsWindowVisible(Main->Handle()));
    EXPECT_TRUE(IsWindowVisible(Tool->Handle()));
    EXPECT_EQ(Log, (Strings{"app size 0", "Main show 1,3", "Tool show 1,3"}));
    EXPECT_EQ(GetActiveWindow(), Tool->Handle()) << "the form that was active is again";

    // Minimise and Restore called directly; a second call of either changes nothing.
    Log.clear();
    FApp->Minimize();
    FApp->Minimize();
    EXPECT_EQ(Log, (Strings{"Tool show 0,1", "Main show 0,1", "app size 1"}));
    Tool->Free();
    FApp->Restore();
    FApp->Restore();
    EXPECT_TRUE(IsWindowVisible(Main->Handle()));
    EXPECT_EQ(GetActiveWindow(), Main->Handle()) << "the active form went away: the main form takes over";

    SetWindowLong(FApp->Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(GHookedProc));
}

// The display goes away (as a signal ends the session): the forms are asked as their close is asked,
// and unless one refuses the application ends its loop.
TEST_F(ApplicationTest, TheSessionsEndEndsTheApplicationUnlessAFormRefusesToClose) {
    auto* Main = FApp->CreateForm<TForm>();
    Main->SetBounds(100, 100, 300, 200);
    auto* Editor = new TForm(FApp.get());
    Editor->SetBounds(450, 100, 150, 100);
    Main->Show();
    Editor->Show();
    Pump();
    int Asked = 0;
    bool MayClose = false;
    Editor->OnCloseQuery = [&](TObject*, bool& CanClose) {
        ++Asked;
        CanClose = MayClose;
    };
    auto SessionEnds = [&] {
        backend::Event Lost;
        Lost.Type = backend::EventType::DisplayLost;
        Display().Push(Lost);
        Pump();
    };
    SessionEnds();
    EXPECT_EQ(Asked, 1);
    EXPECT_FALSE(FApp->Terminated()) << "a form that keeps itself open keeps the session";
    EXPECT_TRUE(Editor->Visible());
    MayClose = true;
    SessionEnds();
    EXPECT_EQ(Asked, 2);
    EXPECT_TRUE(FApp->Terminated());
}

TEST_F(ApplicationTest, ExeNameIsTheProgramInItsFolderAndTheTitleNamesTheIcon) {
    EXPECT_EQ(ExtractFilePath(FApp->ExeName()), ExecutableFolder());
    EXPECT_EQ(ExtractFileName(FApp->ExeName()), "gui_tests");
    FApp->Title = "Converter";
    FApp->Minimize();
    EXPECT_EQ(GetWindowTextString(FApp->Handle()), "Converter");
}

// A write past the process's file-size limit must fail like one onto a full disk, not end the
// program with a half-written file: starting the application ignores the limit's signal.
TEST(ApplicationStart, IgnoresTheFileSizeLimitSignal) {
    std::signal(SIGXFSZ, SIG_DFL);
    backend::HeadlessSession session;
    TApplication app(nullptr);
    app.Initialize();
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

// A hint window class of the program's own: records each hint and has a fixed size.
struct THintRecord {
    std::string Text;
    TRect Rect;
};
std::vector<THintRecord>* GHints = nullptr;
int GRecordingWindows = 0;

class TRecordingHintWindow : public THintWindow {
public:
    explicit TRecordingHintWindow(TComponent* AOwner) : THintWindow(AOwner) { ++GRecordingWindows; }
    void ActivateHint(TRect R, const std::string& AHint) override {
        GHints->push_back({AHint, R});
        THintWindow::ActivateHint(R, AHint);
    }
    TRect CalcHintRect(int, const std::string&, void*) override { return Rect(0, 0, 60, 18); }
};

class HintTest : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        FSavedClass = HintWindowClass;
        GHints = &FHints;
        GRecordingWindows = 0;
        HintWindowClass = HintWindowClassOf<TRecordingHintWindow>();
        // The application makes its hint window again from the new class.
        FApp->SetShowHint(false);
        FApp->SetShowHint(true);
        FForm = FApp->CreateForm<TForm>();
        FForm->SetBounds(100, 100, 300, 200);
        FAlpha = Panel("Alpha", 0, "Alpha hint");
        FBeta = Panel("Beta", 100, "Beta hint");
        FPlain = Panel("Plain", 200, "");
        FPlain->SetShowHint(false);
        FForm->Show();
        Pump();
        FOrigin = FForm->ClientToScreen(TPoint(0, 0));
    }
    void TearDown() override {
        HintWindowClass = FSavedClass;
        GHints = nullptr;
        ApplicationTest::TearDown();
    }
    TPanel* Panel(const char* Name, int X, const char* Hint) {
        auto* P = new TPanel(FForm);
        P->SetName(Name);
        P->SetBounds(X, 0, 100, 100);
        P->Hint = Hint;
        P->SetShowHint(true);
        P->SetParent(FForm);
        return P;
    }
    // Moves the pointer to a point of the form's client area.
    void Point(int X, int Y) {
        Display().MouseMove(FOrigin.X + X, FOrigin.Y + Y);
        Pump();
    }
    bool HintShown() {
        HWND Top = GetTopWindow(nullptr);
        for (HWND H = Top; H; H = GetWindow(H, GW_HWNDNEXT))
            if (dynamic_cast<THintWindow*>(TWinControl::FindControl(H))) return IsWindowVisible(H) != 0;
        return false;
    }
    Strings Texts() {
        Strings Out;
        for (const auto& H : FHints)
            Out.push_back(H.Text);
        return Out;
    }

    THintWindowClass FSavedClass;
    std::vector<THintRecord> FHints;
    TForm* FForm = nullptr;
    TPanel* FAlpha = nullptr;
    TPanel* FBeta = nullptr;
    TPanel* FPlain = nullptr;
    TPoint FOrigin;
};

TEST_F(HintTest, HintsShowAfterThePausesAndHideAfterTheHidePause) {
    EXPECT_EQ(GRecordingWindows, 1);
    FApp->HintPause = 400;
    FApp->HintShortPause = 80;
    FApp->HintHidePause = 1500;

    Point(10, 10);
    Wait(399);
    EXPECT_TRUE(FHints.empty());
    Wait(1);
    ASSERT_EQ(Texts(), (Strings{"Alpha hint"}));
    EXPECT_TRUE(HintShown());
    // Below the pointer by the cursor's height, at the size the window asked for.
    const int X = FOrigin.X + 10, Y = FOrigin.Y + 10 + GetSystemMetrics(SM_CYCURSOR);
    EXPECT_EQ(FHints[0].Rect, Rect(X, Y, X + 60, Y + 18));

    // Moving inside the control keeps the hint as it is, over the hint window too.
    Point(15, 10 + GetSystemMetrics(SM_CYCURSOR) + 5);
    EXPECT_TRUE(HintShown());
    Point(20, 20);
    Wait(1000);
    EXPECT_EQ(FHints.size(), 1u);
    EXPECT_TRUE(HintShown());
    Wait(499);
    EXPECT_TRUE(HintShown());
    Wait(1);
    EXPECT_FALSE(HintShown()) << "hidden HintHidePause after it showed";

    // The next control's hint follows after the short pause.
    Point(110, 10);
    Wait(79);
    EXPECT_EQ(FHints.size(), 1u);
    Wait(1);
    EXPECT_EQ(Texts(), (Strings{"Alpha hint", "Beta hint"}));

    // A control that shows no hints hides it at once and starts afresh.
    Point(210, 10);
    EXPECT_FALSE(HintShown());
    Point(10, 10);
    Wait(80);
    EXPECT_EQ(FHints.size(), 2u) << "the full pause again";
    Wait(320);
    EXPECT_EQ(FHints.size(), 3u);

    // A key press cancels the hint.
    Display().KeyPress(VK_SHIFT);
    Pump();
    EXPECT_FALSE(HintShown());
    Wait(5000);
    EXPECT_EQ(FHints.size(), 3u);
}

TEST_F(HintTest, TheControlAndOnShowHintDecideWhatShows) {
    FApp->HintPause = 100;
    // The control refuses through CM_HINTSHOW, after reading what the hint would be.
    std::string Seen;
    FAlpha->WindowProc = [&, Old = FAlpha->WindowProc](TMessage& M) {
        if (M.Msg == CM_HINTSHOW) {
            auto* Info = reinterpret_cast<THintInfo*>(M.LParam);
            Seen = Info->HintStr + (Info->HintControl == FAlpha ? " from Alpha" : "");
            M.Result = 1;
            return;
        }
        Old(M);
    };
    // OnShowHint rewrites the text, the place and the time it stays.
    FApp->OnShowHint = [&](std::string& Text, bool&, THintInfo& Info) {
        Text = "[" + Text + "]";
        Info.HintPos = TPoint(5, 6);
        Info.HideTimeout = 0;
    };
    Point(10, 10);
    Wait(100);
    EXPECT_EQ(Seen, "Alpha hint from Alpha");
    EXPECT_TRUE(FHints.empty());
    EXPECT_FALSE(HintShown());

    Point(110, 10);
    Wait(100);
    ASSERT_EQ(Texts(), (Strings{"[Beta hint]"}));
    EXPECT_EQ(FHints[0].Rect.TopLeft(), TPoint(5, 6));
    Wait(60000);
    EXPECT_TRUE(HintShown()) << "no hide timeout: it stays";

    // Without ShowHint the application shows none at all.
    FApp->SetShowHint(false);
    EXPECT_FALSE(HintShown());
    Point(150, 50);
    Point(10, 10);
    Wait(1000);
    EXPECT_EQ(FHints.size(), 1u);
}

TEST_F(HintTest, TheApplicationsHintFollowsThePointerWhenIdle) {
    Strings Heard;
    FApp->OnHint = [&](TObject*) { Heard.push_back(FApp->Hint()); };
    FForm->Hint = "Form hint";
    // A timer keeps the idle loop's wait short.
    TTimer Ticker(nullptr);
    Ticker.SetInterval(10);
    Ticker.SetOnTimer([](TObject*) {});
    auto IdleAt = [&](int X, int Y) {
        Display().MouseMove(X, Y);
        Pump();
        FApp->HandleMessage();
    };
    IdleAt(FOrigin.X + 10, FOrigin.Y + 10);
    IdleAt(FOrigin.X + 20, FOrigin.Y + 10);
    IdleAt(FOrigin.X + 210, FOrigin.Y + 10); // no hint of its own: its parent's
    IdleAt(FOrigin.X + 250, FOrigin.Y + 150);
    IdleAt(2000, 2000); // off every window
    EXPECT_EQ(Heard, (Strings{"Alpha hint", "Form hint", ""}));
}

TEST_F(ApplicationTest, TheHintWindowIsABorderedInfoBoxOnTopThatNeverTakesTheActivation) {
    auto* Main = FApp->CreateForm<TForm>();
    Main->SetBounds(0, 0, 200, 100);
    Main->Show();
    Pump();
    THintWindow Hint(nullptr);
    const TRect Needed = Hint.CalcHintRect(200, "Wide hint", nullptr);
    EXPECT_GT(Needed.Width(), Hint.CalcHintRect(200, "W", nullptr).Width());
    const TRect One = Hint.CalcHintRect(200, "Two", nullptr);
    const TRect Two = Hint.CalcHintRect(200, "Two\nlines", nullptr);
    EXPECT_GT(Two.Height(), One.Height()) << "a line break makes a second line";
    EXPECT_GT(Hint.CalcHintRect(30, "Several words that wrap", nullptr).Height(), One.Height())
        << "lines break to stay in the width given";

    // Near the screen's corner it moves back onto the work area.
    const TRect Work = Screen->Monitors(0)->WorkareaRect();
    const int W = Work.Right, H = Work.Bottom;
    Hint.ActivateHint(Rect(W - 10, H - 5, W + 50, H + 15), "");
    Pump();
    EXPECT_EQ(Hint.BoundsRect(), Rect(W - 60, H - 20, W, H));
    EXPECT_EQ(GetActiveWindow(), Main->Handle());
    EXPECT_EQ(GetWindow(Main->Handle(), GW_HWNDFIRST), Hint.Handle()) << "above the forms";

    Hint.ActivateHint(Rect(20, 20, 80, 40), "");
    Pump();
    FlushDisplay();
    const COLORREF Info = GetSysColor(COLOR_INFOBK);
    const auto Rgb = [](COLORREF C) {
        return 0xFF000000u | (C & 0xFF) << 16 | (C & 0xFF00) | (C >> 16 & 0xFF);
    };
    EXPECT_EQ(Display().PixelAt(21, 21), Rgb(Info));
    EXPECT_EQ(Display().PixelAt(78, 38), Rgb(Info));
    EXPECT_NE(Display().PixelAt(20, 20), Rgb(Info)) << "the border";
    EXPECT_NE(Display().PixelAt(79, 39), Rgb(Info));
    // The text sits inside the margins, in the info text colour.
    Hint.ActivateHint(Rect(20, 20, 80, 40), "Hint");
    Pump();
    FlushDisplay();
    int Ink = 0;
    for (int Y = 20; Y < 40; ++Y)
        for (int X = 20; X < 80; ++X) {
            bool Inside = X >= 23 && X < 77 && Y >= 23 && Y < 37;
            bool Frame = X == 20 || X == 79 || Y == 20 || Y == 39;
            if (Display().PixelAt(X, Y) == Rgb(GetSysColor(COLOR_INFOTEXT)) && !Frame) {
                ++Ink;
                EXPECT_TRUE(Inside) << X << "," << Y;
            }
        }
    EXPECT_GT(Ink, 0);
    Hint.ReleaseHandle();
    Pump();
    FlushDisplay();
    EXPECT_FALSE(IsWindowVisible(Hint.Handle()));
    EXPECT_NE(Display().PixelAt(21, 21), Rgb(Info));
}

} // namespace
