// A click acts on the picture the screen shows where it is made, under each manager.
//
// The main window changes its place or size while the screen still shows its old picture:
// - on its own (its caption's maximize and restore buttons, a double-click on its caption, a resize and
//   a move the program asks for), with the manager stopped between the change and the user's next
//   click, so that it has yet to carry the change out;
// - by the manager (its maximize and its restore, another program's resize), while the program is busy
//   and has yet to paint the new size: the screen shows the old picture at the window's new corner.
// A click on Browse (whose place follows the window's size), or on Option (at the top-left), where the
// screen shows it, acts once on the button the screen showed there.
// Then the window's own restore from a maximize that shares its top-left corner: the program shows the
// new picture in place at once, while the stopped manager has yet to give the window its size. A click
// where the maximized window had its Close button and its Browse button, which the screen now shows as
// the new picture's edges, acts on nothing; one on the new picture's own maximize button acts on it.
// icewm lets clicks through while it is stopped; the others hold them until it goes on.
// Before all that, "Select Directory" closed by an Escape another program sends (no time, its release
// sent after the dialog is gone): the key is up again once the dialog is gone, and Option and Browse act
// on the clicks after it.
#include "conversion/main/MainFrm.h"
#include "platform/win/Windows.h"
#include "skin/controls/SkinButton.h"
#include "tests/app/start/x11/AppUnderManagerTest.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// The program's own resize and move: this much larger to the left and up (its top-left corner moves
// with it), then this far to the right and down.
constexpr int kGrowBy = 60, kMoveBy = 50;

class AppX11ClickThroughTest : public AppUnderManagerTest {};

TEST_P(AppX11ClickThroughTest, AClickActsOnThePictureTheScreenShowsWhereItIsMade) {
    AppHarness H(AppHarness::OnRunningWindowSystem);
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        TspSkinForm* Skin = GetSkinFormComponent(F);
        auto* Option = dynamic_cast<TspSkinButton*>(F->FindComponent("btnOption"));
        auto* Browse = dynamic_cast<TspSkinButton*>(F->FindComponent("btnBrowse"));
        auto* StatusBar = dynamic_cast<TControl*>(F->FindComponent("spSkinStatusBar1"));
        ASSERT_TRUE(Skin && Option && Browse && StatusBar);
        unsigned long Main = 0;
        // The server shows the window where the window system has it.
        auto Settled = [&] { return ShownWhereItIs(F, Main); };
        auto Centre = [](TControl* C) { return C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2}); };
        ASSERT_TRUE(
            SettleUntil([&] { return Settled() && FProbe->ButtonsUp() && FProbe->CanGrabPointer(); }));
        const win::RECT Started = BoundsOf(F);

        {
            SCOPED_TRACE("Select Directory closed by another program's Escape");
            unsigned long Dialog = 0;
            bool Closed = false;
            H.WhenForm("Select Directory", [&](TCustomForm*) {
                ASSERT_TRUE(SettleUntil(
                    [&] { return (Dialog = Client("Select Directory")) && FProbe->Viewable(Dialog); }));
                FProbe->SendKey(Dialog, x11test::Probe::Keysym("Escape"), true, 0);
            });
            const TNotifyEvent Browsing = Browse->OnClick;
            Browse->OnClick = [&](TObject* Sender) {
                Browsing(Sender);
                Closed = true;
            };
            ClickAt(Centre(Browse));
            ASSERT_TRUE(SettleUntil([&] { return Closed; })) << "the Escape closed the dialog";
            // Its release, after the dialog has gone, reaches no window: the key is up all the same, its
            // press ended with its window.
            FProbe->SendKey(Dialog, x11test::Probe::Keysym("Escape"), false, 0);
            EXPECT_TRUE(SettleUntil([&] { return win::GetKeyState(win::VK_ESCAPE) >= 0; }))
                << "Escape is held down";
        }

        // What each button's click does is counted in place of it, and the window's close too.
        int OptionClicks = 0, BrowseClicks = 0, Closes = 0;
        Option->OnClick = [&](TObject*) { ++OptionClicks; };
        Browse->OnClick = [&](TObject*) { ++BrowseClicks; };
        F->OnCloseQuery = [&](TObject*, bool& CanClose) {
            ++Closes;
            CanClose = false;
        };
        {
            // The window's own restore, shown in place before the manager gives its size (first: a manager
            // that lets clicks through while it is stopped, as icewm does, holds them after some of the
            // manager's own changes below).
            SCOPED_TRACE("the new picture in place before the manager gives its size");
            ASSERT_EQ(Skin->WindowState, wsNormal);
            // Normal at the top-left corner its own maximize takes.
            win::MONITORINFO Monitor{};
            Monitor.cbSize = sizeof Monitor;
            ASSERT_TRUE(win::GetMonitorInfo(
                win::MonitorFromWindow(F->Handle(), win::MONITOR_DEFAULTTONEAREST), &Monitor));
            win::RECT Maximized = Monitor.rcWork;
            if (Maximized == Monitor.rcMonitor) win::InflateRect(&Maximized, -1, -1);
            F->SetBounds(Maximized.left, Maximized.top, TMainForm::MinWindowWidth,
                         TMainForm::MinWindowHeight);
            const win::RECT Normal = BoundsOf(F);
            ASSERT_TRUE(SettleUntil([&] { return Settled() && ActRanItsCourse(); }));
            ASSERT_TRUE(ClickHeardAt(CaptionButton(Skin, cmMaximize)));
            ASSERT_TRUE(SettleUntil([&] {
                return Skin->WindowState == wsMaximized && BoundsOf(F) == Maximized && Settled() &&
                       ActRanItsCourse();
            }));
            const TPoint MaximizedClose = CaptionButton(Skin, cmClose), MaximizedBrowse = Centre(Browse);
            ASSERT_FALSE(win::PtInRect(&Normal, win::POINT{MaximizedClose.X, MaximizedClose.Y}));
            ASSERT_FALSE(win::PtInRect(&Normal, win::POINT{MaximizedBrowse.X, MaximizedBrowse.Y}));
            // The restore, which the program has yet to take in, then the manager stopped once it is done
            // with the click (a manager that took the click to focus the window, as icewm may, is done with
            // that).
            ClickAt(CaptionButton(Skin, cmMaximize));
            ASSERT_TRUE(RunUntil(
                [&] { return FProbe->ButtonsUp() && FProbe->CanGrabPointer() && FServer->ManagerCaughtUp(); },
                x11test::LookAgainLater));
            FServer->HoldManager(true);
            ASSERT_TRUE(SettleUntil([&] { return Skin->WindowState == wsNormal && BoundsOf(F) == Normal; }));
            Settle();
            EXPECT_EQ(FProbe->Geometry(Main), Maximized) << "the manager is stopped";
            BrowseClicks = Closes = 0;
            // A click on the new picture's status bar, which stays on the window in either size: a manager
            // that holds clicks while it is stopped holds this one, and hands them all on once it has given
            // the window its size, where nothing is left beyond the new picture to click. The clicks beyond
            // it are made where the manager lets them through at once (icewm).
            ClickAt(Centre(StatusBar));
            const bool LetThrough = FProbe->ButtonsUp() && FProbe->CanGrabPointer();
            if (GetParam().Manager == x11test::Manager::Icewm) ASSERT_TRUE(LetThrough);
            if (LetThrough) {
                ClickAt(MaximizedClose);
                ClickAt(MaximizedBrowse);
            }
            ClickAt(CaptionButton(Skin, cmMaximize));
            FServer->HoldManager(false);
            EXPECT_TRUE(SettleUntil([&] {
                return Skin->WindowState == wsMaximized && BoundsOf(F) == Maximized && Settled() &&
                       ActRanItsCourse();
            })) << "the new picture's maximize button acted";
            EXPECT_EQ(Closes, 0) << "the window was asked to close";
            EXPECT_EQ(BrowseClicks, 0) << "Browse acted";
            // Back where it started, normal, for the rounds below.
            ASSERT_TRUE(ClickHeardAt(CaptionButton(Skin, cmMaximize)));
            ASSERT_TRUE(
                SettleUntil([&] { return Skin->WindowState == wsNormal && Settled() && ActRanItsCourse(); }));
            F->SetBounds(Started.left, Started.top, Started.right - Started.left,
                         Started.bottom - Started.top);
            ASSERT_TRUE(SettleUntil([&] { return Settled() && ActRanItsCourse(); }));
        }
        // Who changes the window: a click of the user's on it, the program itself, or the manager.
        enum class By { User, Program, Manager };
        struct Change {
            const char* Name;
            By Who;
            std::function<void()> Do;
        };
        auto CaptionDoubleClick = [&] {
            const TPoint At = CaptionPoint(F);
            ASSERT_GE(At.X, 0) << "no caption on the main window's frame";
            DoubleClickAt(At);
        };
        // The manager's own maximize and restore: its key (Alt+F10) on the window with the focus, or where
        // it binds none (openbox) a pager's request.
        auto ManagersToggle = [&] {
            if (GetParam().Manager == x11test::Manager::Openbox) {
                FProbe->AskState(Main, x11test::Probe::StateChange::Toggle, "_NET_WM_STATE_MAXIMIZED_VERT",
                                 "_NET_WM_STATE_MAXIMIZED_HORZ");
            } else {
                ASSERT_TRUE(RunUntil([&] { return FProbe->FocusWindow() == Main; }, x11test::LookAgainLater));
                FPointer->Key("F10", "Alt_L");
            }
        };
        const Change Maximize{"maximize", By::User, [&] { ClickAt(CaptionButton(Skin, cmMaximize)); }};
        const Change Restore{"restore", By::User, [&] { ClickAt(CaptionButton(Skin, cmMaximize)); }};
        const Change Resize{"resize", By::Program, [&] {
                                F->SetBounds(F->Left() - kGrowBy, F->Top() - kGrowBy, F->Width() + kGrowBy,
                                             F->Height() + kGrowBy);
                            }};
        const Change Move{"move", By::Program, [&] {
                              F->SetBounds(F->Left() + kMoveBy, F->Top() + kMoveBy, F->Width(), F->Height());
                          }};
        // Each change, and the button clicked after it. Browse stands elsewhere in every new layout, Option
        // at the top-left where it was; a change by the manager shows the old picture at the window's new
        // corner, cut to the new size (the manager's restore leaves Browse beyond it: Option's round).
        struct Round {
            Change What;
            TControl* Button;
        };
        const Round Rounds[] = {
            {Maximize, Browse},
            {Restore, Browse},
            {{"caption maximize", By::User, CaptionDoubleClick}, Browse},
            {{"caption restore", By::User, CaptionDoubleClick}, Browse},
            {Resize, Browse},
            {Move, Browse},
            {{"the manager's maximize", By::Manager, ManagersToggle}, Browse},
            {{"the manager's restore", By::Manager, ManagersToggle}, Option},
            // Taller by its top edge: its bottom, by which Browse stands, stays where it was.
            {{"another program's resize", By::Manager,
              [&] {
                  const win::RECT At = FProbe->Geometry(Main);
                  FProbe->MoveResize(Main, At.left, At.top - kGrowBy, At.right - At.left,
                                     At.bottom - At.top + kGrowBy);
              }},
             Browse},
            {Maximize, Option},
            {Restore, Option},
            {Resize, Option},
            {Move, Option},
        };
        for (const Round& R : Rounds) {
            const Change& C = R.What;
            const char* const Name = R.Button == Browse ? "Browse" : "Option";
            auto Clicks = [&] { return R.Button == Browse ? BrowseClicks : OptionClicks; };
            SCOPED_TRACE(std::string(Name) + " after " + C.Name);
            // The user works in the main window, which has the focus; the manager is done with it all.
            ClickAt(Centre(StatusBar));
            ASSERT_TRUE(SettleUntil([&] {
                return Settled() && FProbe->FocusWindow() == Main && FProbe->ButtonsUp() &&
                       FProbe->CanGrabPointer() && !win::GetCapture() && ActRanItsCourse();
            })) << "shown where it is "
                << Settled() << ", focus in it " << (FProbe->FocusWindow() == Main) << ", buttons up "
                << FProbe->ButtonsUp() << ", a capture " << (win::GetCapture() != nullptr);
            const win::RECT Old = BoundsOf(F);
            const TPoint Seen = Centre(R.Button);
            OptionClicks = BrowseClicks = 0;
            if (C.Who == By::Manager) {
                // The program is busy meanwhile: it handles nothing until the user has clicked.
                C.Do();
                // The manager is done with it (it may move the window and size it in steps).
                win::RECT Given = Old;
                ASSERT_TRUE(RunUntil(
                    [&] { return !((Given = FProbe->Geometry(Main)) == Old) && FServer->ManagerCaughtUp(); },
                    x11test::LookAgainLater));
                Given = FProbe->Geometry(Main);
                // The screen shows the old picture at the window's new corner.
                ClickAt(TPoint{Seen.X - Old.left + Given.left, Seen.Y - Old.top + Given.top});
                ASSERT_TRUE(RunUntil([&] { return FProbe->ButtonsUp() && FProbe->CanGrabPointer(); },
                                     x11test::LookAgainLater));
            } else {
                if (C.Who == By::User) {
                    C.Do();
                    // The manager has let the clicks through (one that holds the pointer on every click
                    // hands it on when it is done with it); the program has yet to take them in.
                    ASSERT_TRUE(RunUntil([&] { return FProbe->ButtonsUp() && FProbe->CanGrabPointer(); },
                                         x11test::LookAgainLater));
                }
                FServer->HoldManager(true);
                // The user clicks the button where the screen shows it. A manager that holds the pointer
                // on every click hands this one on once it goes on, before it gives the window its new
                // bounds.
                ClickAt(Seen);
                if (C.Who == By::Program) C.Do();
                // The program takes in the change, and asks the manager for the bounds.
                ASSERT_TRUE(SettleUntil([&] { return !(BoundsOf(F) == Old); }));
                Settle();
                EXPECT_EQ(FProbe->Geometry(Main), Old) << "the manager is stopped";
                FServer->HoldManager(false);
            }
            EXPECT_TRUE(SettleUntil([&] { return Clicks() > 0; })) << "the click was lost";
            ASSERT_TRUE(SettleUntil([&] { return Settled() && ActRanItsCourse(); }))
                << "the manager gave the bounds";
            EXPECT_EQ(Clicks(), 1) << "the click acted once";
            EXPECT_EQ(OptionClicks + BrowseClicks, 1) << "on the button alone";
        }

        F->OnCloseQuery = nullptr;
    });
    EXPECT_EQ(Status, 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, AppX11ClickThroughTest, EveryManager(), ManagerName);

} // namespace
