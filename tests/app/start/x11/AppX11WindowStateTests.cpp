// The main window's state agrees with the window manager's whoever changes it: the caption's maximize
// button, the manager's maximize toggled by its own key (Alt+F10, where the manager binds one) or as
// another program asks it (a pager), and a double-click on the caption, each after each and each from
// every state (normal, maximized by the form, maximized by the manager), under each manager. After every
// act the form is in the state the act gave, the manager holds the window maximized only where it
// maximized it itself (and the form is maximized then too), never full-screen, and the server has the
// window where the form has it; the form's own maximize takes the work area (a pixel in from each side
// where the work area is the whole screen), and a restore gives back the bounds the window had before.
// Then what the manager does beside its maximize, each followed by the form's own maximize and restore:
// its tile (a maximize one way alone, as a pager asks it: the manager's size, no maximized state of the
// form's, and the bounds from before it are the ones the restore gives back), a full screen it gives
// unasked (taken off again, the window back where it was), another program's resize while the form's own
// maximize holds (the form is normal at that size), and one below the least size the form declares (a
// manager that keeps to it keeps the window at that size; one that does not gives the smaller size, and
// the form lays its frame out in it, its caption buttons on the screen and answering).
#include "conversion/main/MainFrm.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/win/Windows.h"
#include "tests/app/start/x11/AppUnderManagerTest.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

enum class StateAct { Button, ManagerToggle, DoubleClick };
const char* const kActNames[] = {"caption button", "manager's toggle", "caption double-click"};
// Every ordered pair of the three acts, and each act from each of the three states, walked one after
// another from the normal state.
constexpr StateAct kWalk[] = {StateAct::Button,        StateAct::Button,        StateAct::DoubleClick,
                              StateAct::DoubleClick,   StateAct::Button,        StateAct::ManagerToggle,
                              StateAct::Button,        StateAct::ManagerToggle, StateAct::DoubleClick,
                              StateAct::ManagerToggle, StateAct::ManagerToggle};

std::string RectText(const win::RECT& R) {
    return std::to_string(R.left) + "," + std::to_string(R.top) + " " + std::to_string(R.right - R.left) +
           "x" + std::to_string(R.bottom - R.top);
}

class AppX11WindowStateTest : public AppUnderManagerTest {
protected:
    bool HasState(unsigned long Window, const char* Name) {
        const std::vector<std::string> States = FProbe->AtomList(Window, "_NET_WM_STATE");
        return std::find(States.begin(), States.end(), Name) != States.end();
    }
    bool ManagerMaximized(unsigned long Window) {
        return HasState(Window, "_NET_WM_STATE_MAXIMIZED_VERT") &&
               HasState(Window, "_NET_WM_STATE_MAXIMIZED_HORZ");
    }
};

TEST_P(AppX11WindowStateTest, TheFormAndTheManagerAgreeOnTheStateWhoeverChangesIt) {
    AppHarness H(AppHarness::OnRunningWindowSystem);
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        TspSkinForm* Skin = GetSkinFormComponent(F);
        ASSERT_NE(Skin, nullptr);
        unsigned long Main = 0;
        auto OnServer = [&] { return ShownWhereItIs(F, Main); };
        ASSERT_TRUE(
            SettleUntil([&] { return OnServer() && FProbe->ButtonsUp() && FProbe->CanGrabPointer(); }));
        const win::RECT Normal = BoundsOf(F);
        // The form's own maximize.
        win::MONITORINFO Monitor{};
        Monitor.cbSize = sizeof Monitor;
        ASSERT_TRUE(win::GetMonitorInfo(win::MonitorFromWindow(F->Handle(), win::MONITOR_DEFAULTTONEAREST),
                                        &Monitor));
        win::RECT OwnMaximized = Monitor.rcWork;
        if (OwnMaximized == Monitor.rcMonitor) win::InflateRect(&OwnMaximized, -1, -1);
        TWindowState Expected = wsNormal;
        bool ManagerHolds = false; // the manager holds the window maximized
        int Step = 0;
        for (const StateAct A : kWalk) {
            SCOPED_TRACE(std::to_string(++Step) + ": " + kActNames[static_cast<int>(A)]);
            switch (A) {
            case StateAct::Button:
                ASSERT_TRUE(ClickHeardAt(CaptionButton(Skin, cmMaximize)));
                Expected = Expected == wsMaximized ? wsNormal : wsMaximized;
                ManagerHolds = false;
                break;
            case StateAct::DoubleClick: {
                const TPoint At = CaptionPoint(F);
                ASSERT_GE(At.X, 0) << "no caption on the main window's frame";
                DoubleClickAt(At);
                Expected = Expected == wsMaximized ? wsNormal : wsMaximized;
                ManagerHolds = false;
                break;
            }
            case StateAct::ManagerToggle:
                if (GetParam().Manager == x11test::Manager::Openbox) {
                    // Its keys bind no maximize.
                    FProbe->AskState(Main, x11test::Probe::StateChange::Toggle,
                                     "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
                } else {
                    // The manager's key acts on the window that has the focus.
                    ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == Main; }));
                    FPointer->Key("F10", "Alt_L");
                }
                // The manager maximizes what it did not hold maximized, whatever the form's own state.
                Expected = ManagerHolds ? wsNormal : wsMaximized;
                ManagerHolds = !ManagerHolds;
                break;
            }
            // The manager sets its state before it gives the window its new bounds: until they come,
            // the window still stands where it stood, which agrees with no state but the normal one.
            auto Agree = [&] {
                return Skin->WindowState == Expected && OnServer() &&
                       (BoundsOf(F) == Normal) == (Expected == wsNormal) &&
                       ManagerMaximized(Main) == ManagerHolds &&
                       !HasState(Main, "_NET_WM_STATE_FULLSCREEN") && FProbe->ButtonsUp();
            };
            // What disagreed: each side's state, and where each has the window.
            auto Seen = [&] {
                std::ostringstream Out;
                Out << "form " << (Skin->WindowState == wsMaximized ? "maximized" : "normal") << " at "
                    << RectText(BoundsOf(F)) << ", the manager's states "
                    << ::testing::PrintToString(Main ? FProbe->AtomList(Main, "_NET_WM_STATE")
                                                     : std::vector<std::string>{})
                    << ", the server at " << RectText(Main ? FProbe->Geometry(Main) : win::RECT{})
                    << (FProbe->ButtonsUp() ? "" : ", a button still down");
                return Out.str();
            };
            ASSERT_TRUE(SettleUntil([&] { return Agree() && ActRanItsCourse(); })) << Seen();
            EXPECT_TRUE(Agree()) << "the manager kept it so; " << Seen();
            if (Expected == wsNormal)
                EXPECT_EQ(BoundsOf(F), Normal)
                    << "the restore gave back the bounds; the manager's states: "
                    << ::testing::PrintToString(FProbe->AtomList(Main, "_NET_WM_STATE"));
            else if (!ManagerHolds)
                EXPECT_EQ(BoundsOf(F), OwnMaximized) << "the form's own maximize";
        }

        // The form's own maximize and restore, from the normal state: its restore gives back Back, and the
        // manager holds no maximize of its own, either way, at any step.
        auto OwnMaximizeAndRestore = [&](const win::RECT& Back) {
            ASSERT_EQ(Skin->WindowState, wsNormal);
            for (const TWindowState State : {wsMaximized, wsNormal}) {
                ASSERT_TRUE(ClickHeardAt(CaptionButton(Skin, cmMaximize)));
                const win::RECT Want = State == wsMaximized ? OwnMaximized : Back;
                EXPECT_TRUE(SettleUntil([&] {
                    return Skin->WindowState == State && BoundsOf(F) == Want && OnServer() &&
                           !HasState(Main, "_NET_WM_STATE_MAXIMIZED_VERT") &&
                           !HasState(Main, "_NET_WM_STATE_MAXIMIZED_HORZ") && ActRanItsCourse();
                })) << (State == wsMaximized ? "maximized" : "restored")
                    << ": form at " << RectText(BoundsOf(F)) << ", the server at "
                    << RectText(FProbe->Geometry(Main));
            }
        };
        if (Skin->WindowState == wsMaximized) ASSERT_TRUE(ClickHeardAt(CaptionButton(Skin, cmMaximize)));
        ASSERT_TRUE(SettleUntil([&] {
            return Skin->WindowState == wsNormal && BoundsOf(F) == Normal && OnServer() && ActRanItsCourse();
        }));
        {
            SCOPED_TRACE("the manager's tile");
            FProbe->AskState(Main, x11test::Probe::StateChange::Add, "_NET_WM_STATE_MAXIMIZED_VERT");
            ASSERT_TRUE(SettleUntil([&] { return OnServer() && ActRanItsCourse(); }));
            EXPECT_EQ(Skin->WindowState, wsNormal) << "a tile is no maximized state";
            OwnMaximizeAndRestore(Normal);
        }
        {
            SCOPED_TRACE("a full screen the form did not ask for");
            FProbe->AskState(Main, x11test::Probe::StateChange::Add, "_NET_WM_STATE_FULLSCREEN");
            EXPECT_TRUE(SettleUntil([&] {
                return !HasState(Main, "_NET_WM_STATE_FULLSCREEN") && Skin->WindowState == wsNormal &&
                       BoundsOf(F) == Normal && OnServer() && ActRanItsCourse();
            })) << "form at "
                << RectText(BoundsOf(F)) << ", the server at " << RectText(FProbe->Geometry(Main));
            OwnMaximizeAndRestore(Normal);
        }
        constexpr int kOutsideOffset = 30;
        const win::RECT Resized{Normal.left + kOutsideOffset, Normal.top + kOutsideOffset,
                                Normal.left + kOutsideOffset + TMainForm::MinWindowWidth,
                                Normal.top + kOutsideOffset + TMainForm::MinWindowHeight};
        {
            SCOPED_TRACE("another program's resize while the form's own maximize holds");
            ASSERT_TRUE(ClickHeardAt(CaptionButton(Skin, cmMaximize)));
            ASSERT_TRUE(SettleUntil([&] {
                return Skin->WindowState == wsMaximized && BoundsOf(F) == OwnMaximized && OnServer() &&
                       ActRanItsCourse();
            }));
            FProbe->MoveResize(Main, Resized.left, Resized.top, Resized.right - Resized.left,
                               Resized.bottom - Resized.top);
            EXPECT_TRUE(SettleUntil([&] {
                return Skin->WindowState == wsNormal && BoundsOf(F) == Resized && OnServer() &&
                       ActRanItsCourse();
            })) << "form "
                << (Skin->WindowState == wsMaximized ? "maximized" : "normal") << " at "
                << RectText(BoundsOf(F)) << ", the server at " << RectText(FProbe->Geometry(Main));
            OwnMaximizeAndRestore(Resized);
        }
        {
            SCOPED_TRACE("another program's resize below the form's least size");
            constexpr int kBelowWidth = 700, kBelowHeight = 500;
            constexpr long kMinSizeFlag = 1L << 4; // PMinSize
            const std::vector<long> Hints = FProbe->Cardinals(Main, "WM_NORMAL_HINTS", "WM_SIZE_HINTS");
            ASSERT_GE(Hints.size(), 7u);
            EXPECT_TRUE(Hints[0] & kMinSizeFlag) << "no least size declared";
            EXPECT_EQ(Hints[5], TMainForm::MinWindowWidth);
            EXPECT_EQ(Hints[6], TMainForm::MinWindowHeight);
            FProbe->MoveResize(Main, Resized.left, Resized.top, kBelowWidth, kBelowHeight);
            ASSERT_TRUE(SettleUntil([&] { return OnServer() && ActRanItsCourse(); }));
            const win::RECT Given = FProbe->Geometry(Main);
            // Each of the caption's buttons is on the window as the server has it.
            for (const TStdCommand Command : {cmMinimize, cmMaximize, cmClose}) {
                const TPoint At = CaptionButton(Skin, Command);
                EXPECT_TRUE(win::PtInRect(&Given, win::POINT{At.X, At.Y}))
                    << "caption button " << static_cast<int>(Command) << " at " << At.X << "," << At.Y
                    << " beyond the window at " << RectText(Given);
            }
            if (Given.right - Given.left < TMainForm::MinWindowWidth) {
                // The manager gave the smaller size: what the user sees, to look at.
                win::FlushDisplay();
                const win::RECT Screen{0, 0, win::GetSystemMetrics(win::SM_CXSCREEN),
                                       win::GetSystemMetrics(win::SM_CYSCREEN)};
                const auto Shot = win::CurrentBackend().CaptureScreen(Screen);
                ASSERT_TRUE(Shot);
                const std::string Folder = testing_support::BinaryDir() + "/pngs";
                std::filesystem::create_directories(Folder);
                TFileStream Out(Folder + "/below-least-size-" + GetParam().Name + ".png", fmCreate);
                gdi::WritePng(Out, *Shot, gdi::PNG_COLOR_RGB);
            }
            // The form's own restore keeps to its least size.
            OwnMaximizeAndRestore(win::RECT{
                Given.left, Given.top,
                Given.left + std::max<win::LONG>(Given.right - Given.left, TMainForm::MinWindowWidth),
                Given.top + std::max<win::LONG>(Given.bottom - Given.top, TMainForm::MinWindowHeight)});
        }
    });
    EXPECT_EQ(Status, 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, AppX11WindowStateTest, EveryManager(), ManagerName);

} // namespace
