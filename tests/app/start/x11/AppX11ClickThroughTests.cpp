// The main window changes its place or size on its own (its caption's maximize and restore buttons, a
// resize and a move the program asks for) while the window manager has yet to carry the change out:
// the manager is stopped between the change and the user's next click. The click, on Option where the
// screen still shows it, opens Option, under each manager: the window system places it by where it
// happened in the window the server showed, not by the bounds it asked for and the manager had not
// given yet.
#include "conversion/main/MainFrm.h"
#include "platform/win/Windows.h"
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

TEST_P(AppX11ClickThroughTest, AClickWhereTheScreenStillShowsAButtonActsOnIt) {
    AppHarness H(AppHarness::OnRunningWindowSystem);
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        TspSkinForm* Skin = GetSkinFormComponent(F);
        auto* Option = dynamic_cast<TControl*>(F->FindComponent("btnOption"));
        auto* StatusBar = dynamic_cast<TControl*>(F->FindComponent("spSkinStatusBar1"));
        ASSERT_TRUE(Skin && Option && StatusBar);
        auto Bounds = [&] {
            win::RECT R;
            win::GetWindowRect(F->Handle(), &R);
            return R;
        };
        unsigned long Main = 0;
        // The server shows the window where the window system has it.
        auto Settled = [&] {
            return (Main = Client(F->Caption())) && FProbe->Viewable(Main) &&
                   FProbe->Geometry(Main) == Bounds();
        };
        auto Centre = [](TControl* C) { return C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2}); };
        struct Change {
            const char* Name;
            bool ByClick; // a click on the caption's button; else the program asks for the bounds itself
            std::function<void()> Do;
        };
        const Change Changes[] = {
            {"maximize", true, [&] { ClickAt(CaptionButton(Skin, cmMaximize)); }},
            {"restore", true, [&] { ClickAt(CaptionButton(Skin, cmMaximize)); }},
            {"resize", false,
             [&] {
                 F->SetBounds(F->Left() - kGrowBy, F->Top() - kGrowBy, F->Width() + kGrowBy,
                              F->Height() + kGrowBy);
             }},
            {"move", false,
             [&] { F->SetBounds(F->Left() + kMoveBy, F->Top() + kMoveBy, F->Width(), F->Height()); }},
        };
        for (const Change& C : Changes) {
            SCOPED_TRACE(C.Name);
            // The user works in the main window, which has the focus; the manager is done with it all.
            ClickAt(Centre(StatusBar));
            ASSERT_TRUE(SettleUntil([&] {
                return Settled() && FProbe->FocusWindow() == Main && FProbe->ButtonsUp() &&
                       FProbe->CanGrabPointer() && !win::GetCapture();
            }));
            const win::RECT Old = Bounds();
            const TPoint OptionSeen = Centre(Option);
            if (C.ByClick) {
                C.Do();
                // The manager has let the click through (one that holds the pointer on every click hands it
                // on when it is done with it); the program has yet to take it in.
                ASSERT_TRUE(RunUntil([&] { return FProbe->ButtonsUp() && FProbe->CanGrabPointer(); },
                                     x11test::LookAgainLater));
            }
            FServer->HoldManager(true);
            // The user clicks Option where the screen shows it. A manager that holds the pointer on every
            // click hands this one on once it goes on, before it gives the window its new bounds.
            ClickAt(OptionSeen);
            if (!C.ByClick) C.Do();
            bool Opened = false;
            H.WhenForm("OptionForm", [&](TCustomForm* Dialog) {
                Opened = true;
                Dialog->SetModalResult(mrCancel);
            });
            // The program takes in the change, and asks the manager for the bounds.
            ASSERT_TRUE(SettleUntil([&] { return !(Bounds() == Old); }));
            Settle();
            EXPECT_EQ(FProbe->Geometry(Main), Old) << "the manager is stopped";
            FServer->HoldManager(false);
            EXPECT_TRUE(SettleUntil([&] { return Opened; })) << "the click on Option was lost";
            ASSERT_TRUE(SettleUntil([&] { return Settled() && !(Bounds() == Old); }))
                << "the manager gave the bounds";
        }
    });
    EXPECT_EQ(Status, 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, AppX11ClickThroughTest, EveryManager(), ManagerName);

} // namespace
