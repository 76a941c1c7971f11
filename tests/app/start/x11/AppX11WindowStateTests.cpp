// The main window's state agrees with the window manager's whoever changes it: the caption's maximize
// button, the manager's maximize toggled by its own key (Alt+F10, where the manager binds one) or as
// another program asks it (a pager), and a double-click on the caption, each after each and each from
// every state (normal, maximized by the form, maximized by the manager), under each manager. After every
// act the form is in the state the act gave, the manager holds the window maximized only where it
// maximized it itself (and the form is maximized then too), never full-screen, and the server has the
// window where the form has it; the form's own maximize takes the work area (a pixel in from each side
// where the work area is the whole screen), and a restore gives back the bounds the window had before.
#include "conversion/main/MainFrm.h"
#include "platform/win/Windows.h"
#include "tests/app/start/x11/AppUnderManagerTest.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    });
    EXPECT_EQ(Status, 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, AppX11WindowStateTest, EveryManager(), ManagerName);

} // namespace
