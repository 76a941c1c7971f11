// The real vantlor started as a desktop starts it, under each window manager, on a processor it
// shares with busy loops while it starts (its start takes seconds, as on a loaded machine). The user
// launches it from a window of another program and, right after the launch, clicks a third program's
// window, with and without a startup notification id carrying the launch's time: that program keeps
// the focus while ours starts and once its main window shows, and the main window says it came from no
// user's act later than the launch. Then the user works in the main window: its maximize
// button, and, before the program has taken that in and with the manager stopped, Option where the screen
// still shows it: Option opens.
#include "conversion/main/MainFrm.h"
#include "tests/app/start/x11/AppUnderManagerTest.h"
#include "tests/platform/win/RunProgram.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// Where the launch test shows the other programs' windows, apart from each other and from ours.
const win::RECT kLauncherBounds{600, 20, 1000, 220};
const win::RECT kOtherBounds{600, 560, 1000, 760};
// The server's clock and ours tick apart: what the user does after the launch is done this much after.
constexpr unsigned long kClockSlackMs = 10;
// The busy loops beside the program on its processor while it starts.
constexpr int kBusyLoops = 2;

// Where the main window shows what the tests click, from its top-left corner, and the captions of the
// main window and of Option's dialog: read from the application started in this process on the
// in-memory display, where the same skin lays the same window out.
struct MainWindowLayout {
    std::string Caption, OptionCaption;
    TPoint Maximize, Option, StatusBar;
};

const MainWindowLayout& Layout() {
    static const MainWindowLayout Read = [] {
        MainWindowLayout L;
        AppHarness H;
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            TspSkinForm* Skin = F ? GetSkinFormComponent(F) : nullptr;
            if (!Skin) return;
            auto InWindow = [&](TPoint P) { return TPoint{P.X - F->Left(), P.Y - F->Top()}; };
            auto Centre = [&](const char* Name) {
                auto* C = dynamic_cast<TControl*>(F->FindComponent(Name));
                return C ? InWindow(C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2}))
                         : TPoint{-1, -1};
            };
            L.Caption = F->Caption();
            L.Maximize = InWindow(CaptionButton(Skin, cmMaximize));
            L.Option = Centre("btnOption");
            L.StatusBar = Centre("spSkinStatusBar1");
            H.WhenForm("OptionForm", [&](TCustomForm* Dialog) {
                L.OptionCaption = Dialog->Caption();
                Dialog->SetModalResult(mrCancel);
            });
            F->btnOptionClick(nullptr);
        });
        return L;
    }();
    return Read;
}

// A processor of the test's own, shared by the program with busy loops while it starts.
class SharedProcessor {
public:
    SharedProcessor() {
        cpu_set_t Allowed;
        CPU_ZERO(&Allowed);
        sched_getaffinity(0, sizeof Allowed, &Allowed);
        for (int Cpu = 0; Cpu < CPU_SETSIZE; ++Cpu)
            if (CPU_ISSET(Cpu, &Allowed)) FCpu = Cpu;
        for (int I = 0; I < kBusyLoops; ++I)
            FLoops.emplace_back([this] {
                PinThisThread();
                while (!FStop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~SharedProcessor() {
        FStop = true;
        for (std::thread& T : FLoops)
            T.join();
    }
    // Starts the program on that processor alone (a child takes the processors of the thread that
    // starts it).
    bool Start(wintest::ChildProcess& Child, const std::vector<std::string>& Args,
               const std::vector<std::string>& Env) {
        cpu_set_t Old;
        sched_getaffinity(0, sizeof Old, &Old);
        PinThisThread();
        const bool Started = Child.Start(Args, Env);
        sched_setaffinity(0, sizeof Old, &Old);
        return Started;
    }

private:
    void PinThisThread() const {
        cpu_set_t One;
        CPU_ZERO(&One);
        CPU_SET(FCpu, &One);
        sched_setaffinity(0, sizeof One, &One);
    }
    int FCpu = 0;
    std::atomic<bool> FStop{false};
    std::vector<std::thread> FLoops;
};

struct LaunchCase {
    const char* Name;
    bool StartupId;    // the desktop hands a startup notification id with the launch's time
    bool ThenMaximize; // the user goes on in the main window: its maximize, then Option
};

class AppX11LaunchTest : public ::testing::TestWithParam<ManagerCase> {
protected:
    // The runtime folder's settings file is the program's: kept aside and put back afterwards.
    void SetUp() override {
        if (fs::exists(FSettings)) {
            std::ifstream In(FSettings);
            std::stringstream S;
            S << In.rdbuf();
            FSaved = S.str();
        }
        fs::remove(FSettings);
    }
    void TearDown() override {
        fs::remove(FSettings);
        if (FSaved) std::ofstream(FSettings) << *FSaved;
    }

    const fs::path FSettings = fs::path(BinDir()) / "Vantlor.ini";
    std::optional<std::string> FSaved;
};

TEST_P(AppX11LaunchTest, AClickElsewhereJustAfterTheLaunchKeepsTheFocusAndAClickAfterTheOwnMaximizeActs) {
    const MainWindowLayout& L = Layout();
    ASSERT_FALSE(L.OptionCaption.empty()) << "the main window's layout could not be read";
    x11test::PrivateDisplay Server;
    const std::string Name = Server.Start(GetParam().Manager);
    if (Name.empty())
        GTEST_SKIP() << "no X server with a window manager (scripts/setup --test installs both)";
    x11test::Probe P(Name);
    x11test::RealPointer Pointer(Name);
    if (!Pointer.Ok()) GTEST_SKIP() << "the X server has no test extension";
    auto ClickAt = [&](TPoint At) {
        Pointer.MoveTo(At.X, At.Y);
        Pointer.Button(true);
        Pointer.Button(false);
    };
    auto Middle = [](const win::RECT& R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; };
    auto Settle = [&](auto Done) { return RunUntil(Done, x11test::LookAgainLater); };
    auto LetTheClockMoveOn = [&](unsigned long From) {
        return RunUntil([&] { return P.ServerTime() > From + kClockSlackMs; }, [] {});
    };

    const LaunchCase Cases[] = {{"without a startup id", false, true}, {"with a startup id", true, false}};
    int Round = 0;
    for (const LaunchCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string N = std::to_string(++Round);
        const unsigned long Other = P.ShowWindow("other " + N, kOtherBounds);
        const unsigned long Launcher = P.ShowWindow("launcher " + N, kLauncherBounds);
        ASSERT_TRUE(Settle([&] {
            return P.Client("other " + N) == Other && P.Client("launcher " + N) == Launcher &&
                   P.Viewable(Other) && P.Viewable(Launcher);
        }));
        // The user launches us from the launcher: its click is behind us, well before the launch.
        ClickAt(Middle(kLauncherBounds));
        ASSERT_TRUE(Settle([&] { return P.FocusWindow() == Launcher && P.ButtonsUp(); }));
        ASSERT_TRUE(LetTheClockMoveOn(P.ServerTime()));

        std::vector<std::string> Env{"VANTLOR_BACKEND=x11", "DISPLAY=" + Name};
        const unsigned long BeforeLaunch = P.ServerTime();
        if (C.StartupId)
            Env.push_back("DESKTOP_STARTUP_ID=vantlor-test-launch-" + N + "_TIME" +
                          std::to_string(BeforeLaunch));
        wintest::ChildProcess Vantlor;
        unsigned long Main = 0;
        {
            SharedProcessor Slowed;
            ASSERT_TRUE(Slowed.Start(Vantlor, {BinDir() + "/vantlor"}, Env));
            const unsigned long Launched = P.ServerTime();
            // Right after the launch, the user goes to another program.
            ASSERT_TRUE(LetTheClockMoveOn(Launched));
            ClickAt(Middle(kOtherBounds));
            ASSERT_TRUE(Settle([&] { return P.FocusWindow() == Other; }));
            // The program starts: its splash, then its main window alone, on the screen.
            bool FocusKept = true;
            ASSERT_TRUE(Settle([&] {
                FocusKept = FocusKept && P.FocusWindow() == Other;
                const std::vector<unsigned long> Ours = P.ClientsOf(Vantlor.Pid());
                Main = P.Client(L.Caption);
                return Main && P.Viewable(Main) && Ours == std::vector<unsigned long>{Main};
            })) << "the main window never showed alone";
            ASSERT_TRUE(Server.ManagerCaughtUp());
            EXPECT_TRUE(FocusKept && P.FocusWindow() == Other)
                << "the focus went to 0x" << std::hex << P.FocusWindow() << ", the main window is 0x" << Main;
            const std::vector<long> UserTime = P.Cardinals(Main, "_NET_WM_USER_TIME", "CARDINAL");
            ASSERT_EQ(UserTime.size(), 1u);
            EXPECT_TRUE(UserTime[0] == 0 ||
                        static_cast<unsigned long>(UserTime[0]) <= (C.StartupId ? BeforeLaunch : Launched))
                << "the main window shown with user time " << UserTime[0] << ", launched at " << BeforeLaunch
                << "-" << Launched;
        }

        if (C.ThenMaximize) {
            // Where the user sees a point of the main window.
            const win::RECT At = P.Geometry(Main);
            auto Seen = [&](TPoint InWindow) { return TPoint{At.left + InWindow.X, At.top + InWindow.Y}; };
            ClickAt(Seen(L.StatusBar));
            ASSERT_TRUE(
                Settle([&] { return P.FocusWindow() == Main && P.ButtonsUp() && P.CanGrabPointer(); }));
            // The program takes in neither click before the user has made both: the second comes before it
            // has asked for the maximized bounds. A manager that holds the pointer on every click is done
            // with the first before it is stopped.
            ASSERT_TRUE(Vantlor.Signal(SIGSTOP));
            // Going on however the test ends, so that it can be told to end.
            const std::unique_ptr<wintest::ChildProcess, void (*)(wintest::ChildProcess*)> GoesOn(
                &Vantlor, [](wintest::ChildProcess* Child) { Child->Signal(SIGCONT); });
            siginfo_t Stopped{};
            waitid(P_PID, static_cast<id_t>(Vantlor.Pid()), &Stopped, WSTOPPED | WNOWAIT);
            ClickAt(Seen(L.Maximize));
            // Let through whole: a manager that holds the pointer on a click sends the release on once it
            // is done with the press.
            ASSERT_TRUE(Settle([&] { return P.ButtonsUp(); }));
            Server.HoldManager(true);
            ClickAt(Seen(L.Option));
            ASSERT_TRUE(Vantlor.Signal(SIGCONT));
            Server.HoldManager(false);
            unsigned long Dialog = 0;
            EXPECT_TRUE(Settle([&] { return (Dialog = P.Client(L.OptionCaption)) && P.Viewable(Dialog); }))
                << "the click on Option was lost";
            EXPECT_TRUE(Settle([&] { return !(P.Geometry(Main) == At); }))
                << "the main window was not maximized";
            if (Dialog) {
                P.SendDeleteRequest(Dialog);
                ASSERT_TRUE(Settle([&] { return !P.Client(L.OptionCaption); }));
            }
        }
        Vantlor.Stop();
        EXPECT_EQ(Vantlor.Wait(), 0);
        P.CloseWindow(Other);
        P.CloseWindow(Launcher);
        ASSERT_TRUE(Server.ManagerCaughtUp());
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, AppX11LaunchTest, EveryManager(), ManagerName);

} // namespace
